#include "WholeFiles.h"

#include "foundation/internal/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Orna {

namespace {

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
    CRegularFile file(path);
    switch (file.State())
    {
    case CRegularFile::FILE_NOT_OPENED:
        return FILE_NOT_OPENED;
    case CRegularFile::FILE_NOT_REGULAR:
        return FILE_NOT_REGULAR;
    case CRegularFile::FILE_OPENED:
        break;
    }
    // Sized by the size the system reports and one byte more, so that a file that has grown since shows; grown
    // again while it fills up, to the limit at most.
    const std::size_t capacity = limit + 1;
    bytes.assign(std::min(file.Size() + 1, capacity), '\0');
    for (std::size_t done = 0;;)
    {
        std::size_t read;
        if (!file.ReadUpTo(&bytes[done], bytes.size() - done, read))
            return FILE_NOT_OPENED;
        done += read;
        if (done < bytes.size() || bytes.size() == capacity)
        {
            bytes.resize(done);
            return FILE_READ;
        }
        bytes.resize(std::min(capacity, 2 * bytes.size()));
    }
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
