#include "CgSourceFiles.h"

#include <cstdio>
#include <memory>

namespace Orna::Cg {

bool CDiskFiles::Read(const std::string& path, std::string& source) const
{
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!stream)
        return false;
    source.resize(MAX_SOURCE_SIZE + 1);
    size_t read = std::fread(&source[0], 1, source.size(), stream.get());
    source.resize(read);
    return !std::ferror(stream.get());
}

} // namespace Orna::Cg
