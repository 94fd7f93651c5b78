/*
 * Reduces a source path to its bare file name; only the last dot counts, so "a.b/Foo.x.cpp" gives
 * "Foo.x".
 */
#include <Orna/OrnaRaise.h>

#include <cstring>

namespace Orna {

std::string SourceName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
    {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    const char* dot = std::strrchr(name, '.');
    return dot ? std::string(name, dot) : std::string(name);
}

} // namespace Orna
