// ISourceFiles: where the compiler reads source files: the program's own file and the files it includes.
// CDiskFiles reads them from the file system; tests and the fuzz target give files from memory.
#pragma once

#include <cstddef>
#include <string>

namespace Orna::Cg {

// A source file above this size is refused before it is read whole.
const size_t MAX_SOURCE_SIZE = 1 << 20;

class ISourceFiles
{
public:
    virtual ~ISourceFiles() = default;

    // Puts at most MAX_SOURCE_SIZE + 1 bytes of the file `path` into `source`, so that the caller can refuse a
    // larger file; false when the file cannot be read.
    virtual bool Read(const std::string& path, std::string& source) const = 0;
};

class CDiskFiles : public ISourceFiles
{
public:
    bool Read(const std::string& path, std::string& source) const override;
};

} // namespace Orna::Cg
