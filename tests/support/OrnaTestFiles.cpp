/*
 * Gives a test a directory of its own to work in and reads and writes whole files; relative paths
 * resolve against that directory while the object lives.
 */
#include "OrnaTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Orna::Tests {

namespace fs = std::filesystem;

CScratchDirectory::CScratchDirectory()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "scratch";
    // Parameterised tests have slashes in their names, which would make nested folders:
    // "Sizes/Draw.Fills/0" becomes "Sizes_Draw.Fills_0".
    for (char& c : name)
        if (c == '/')
            c = '_';
    fs::path path = fs::temp_directory_path() / ("orna-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(path);
    fs::create_directories(path);
    m_Path = path.string();
    m_Previous = fs::current_path().string();
    fs::current_path(path);
}

CScratchDirectory::~CScratchDirectory()
{
    std::error_code ignored;
    // Leave the directory before deleting it; the error code overloads keep file system failures
    // from throwing out of the destructor.
    fs::current_path(m_Previous, ignored);
    fs::remove_all(m_Path, ignored);
}

std::vector<std::string> ReadLines(const std::string& path)
{
    // A file that can't be opened yields an empty list, not an error.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
}

} // namespace Orna::Tests
