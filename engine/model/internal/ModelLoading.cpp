#include "ModelLoading.h"

#include "ModelFileReader.h"

#include <Orna/OrnaColor.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orna {

namespace {

// Closes the descriptor when the read is over, however it ends.
class CDescriptor
{
public:
    explicit CDescriptor(int descriptor) : m_Descriptor(descriptor) {}
    ~CDescriptor()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Get() const { return m_Descriptor; }

private:
    int m_Descriptor;
};

} // namespace

TFileBytes ReadModelFile(const std::string& Filename)
{
    const CDescriptor file(open(NativePath(Filename).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw CBadModelFile("The file cannot be opened");
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    // Left uninitialised: the read fills every byte.
    TFileBytes bytes{std::unique_ptr<unsigned char[]>(new unsigned char[size]), size};
    // One read of the whole size, which the system may hand over in parts; a file that ends early is refused.
    for (std::size_t done = 0; done < size;)
    {
        const ssize_t count = read(file.Get(), bytes.Data.get() + done, size - done);
        if (count <= 0)
            throw CBadModelFile("The file cannot be read");
        done += static_cast<std::size_t>(count);
    }
    return bytes;
}

std::uint32_t WhiteVertexColor()
{
    return static_cast<std::uint32_t>(ActiveRenderSystem().ConvertColor(CColor(255, 255, 255, 255)));
}

} // namespace Orna
