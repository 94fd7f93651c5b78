/*
 * Reads a source file in pieces of up to 64 KiB and stops one byte past the size limit, which is
 * enough for the caller to see that the file is too large.
 */
#include "CgSourceFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Orna::Cg {

bool CDiskFiles::Read(const std::string& path, std::string& source) const
{
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!stream)
        return false;
    source.clear();
    char buffer[1 << 16];
    while (source.size() <= MAX_SOURCE_SIZE)
    {
        size_t read = std::fread(buffer, 1, std::min(sizeof buffer, MAX_SOURCE_SIZE + 1 - source.size()), stream.get());
        if (read == 0)
            break;
        source.append(buffer, read);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    return !std::ferror(stream.get());
}

} // namespace Orna::Cg
