// Files and folders for tests: a scratch directory per test and whole-file reads.
#pragma once

#include <string>
#include <vector>

namespace Orna::Tests {

// Creates a fresh empty directory for the running test and makes it the working directory; the previous
// working directory comes back and the directory is removed when the object goes.
class CScratchDirectory
{
public:
    CScratchDirectory();
    ~CScratchDirectory();

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::string m_Previous;
};

// The lines of a text file, without their line breaks.
std::vector<std::string> ReadLines(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);

} // namespace Orna::Tests
