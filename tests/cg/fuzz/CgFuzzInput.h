// How the Cg compiler's fuzz target reads its input: the program's file and the files it may include, separated
// by zero bytes. The program is "main.cg", the file after the first zero "1.cgh", then "2.cgh", and so on.
#pragma once

#include <string>
#include <vector>

namespace Orna::Fuzz {

const char* const CG_FUZZ_PROGRAM = "main.cg";
const size_t CG_FUZZ_MAX_FILES = 8;

inline std::string CgFuzzFileName(size_t index)
{
    return index == 0 ? CG_FUZZ_PROGRAM : std::to_string(index) + ".cgh";
}

// The files in order; the last part holds what follows the last separator that still makes a file.
inline std::vector<std::string> SplitCgFuzzInput(const std::string& input)
{
    std::vector<std::string> files(1);
    for (char c : input)
    {
        if (c == '\0' && files.size() < CG_FUZZ_MAX_FILES)
            files.emplace_back();
        else
            files.back() += c;
    }
    return files;
}

} // namespace Orna::Fuzz
