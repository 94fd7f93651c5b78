#include "WholeFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Orna {

namespace {

// A file descriptor, closed when it goes.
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

bool ReadUpTo(int descriptor, std::size_t limit, std::string& bytes)
{
    char buffer[65536];
    while (bytes.size() <= limit)
    {
        const ssize_t count = read(descriptor, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

bool WriteAll(int file, const std::string& contents)
{
    std::size_t written = 0;
    while (written < contents.size())
    {
        const ssize_t count = write(file, contents.data() + written, contents.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The permissions a file created the usual way gets: the temporary is created readable by its owner only.
mode_t UsualFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

TFileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    const CDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || fstat(file.Get(), &status) != 0)
        return FILE_NOT_OPENED;
    if (!S_ISREG(status.st_mode))
        return FILE_NOT_REGULAR;
    bytes.clear();
    return ReadUpTo(file.Get(), limit, bytes) ? FILE_READ : FILE_NOT_OPENED;
}

bool ReplaceFile(const std::string& path, const std::string& contents)
{
    const std::string pattern = path + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int file = mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = fchmod(file, UsualFileMode()) == 0 && WriteAll(file, contents) && fsync(file) == 0;
    const bool closed = close(file) == 0;
    if (written && closed && std::rename(temporary.data(), path.c_str()) == 0)
        return true;
    unlink(temporary.data());
    return false;
}

} // namespace Orna
