#include "ImageFileReading.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orna {

namespace {

const std::size_t LARGEST_FILE = std::size_t(1) << 30;
const std::size_t PAGE = 4096;
const std::size_t SLOW_OFFSETS = 63;

// Closes the descriptor however the read ends.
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

std::string SystemError()
{
    return std::error_code(errno, std::generic_category()).message();
}

// How far into `block` the bytes go so that they do not start 1 to SLOW_OFFSETS bytes after a page boundary.
std::size_t FastReadShift(const unsigned char* block)
{
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(block) % PAGE;
    return offset > 0 && offset <= SLOW_OFFSETS ? SLOW_OFFSETS + 1 - offset : 0;
}

} // namespace

CImageFileBytes::CImageFileBytes(const std::string& Path) : m_File(nullptr, 0)
{
    // Opened without waiting, so that a pipe is refused below rather than waited for.
    const CDescriptor file(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0)
        throw CBadImageFile("the file cannot be opened: " + SystemError());
    if (!S_ISREG(status.st_mode))
        throw CBadImageFile("the file cannot be opened: it is not a regular file");
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    if (size > LARGEST_FILE)
        throw CBadImageFile("the file of " + std::to_string(size) + " bytes is larger than 1 GiB");
    m_Block.reset(new unsigned char[size + SLOW_OFFSETS]);
    unsigned char* bytes = m_Block.get() + FastReadShift(m_Block.get());
    for (std::size_t done = 0; done < size;)
    {
        const ssize_t count = read(file.Get(), bytes + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw CBadImageFile("the file cannot be read");
        done += static_cast<std::size_t>(count);
    }
    m_File = TImageFile(bytes, size);
}

} // namespace Orna
