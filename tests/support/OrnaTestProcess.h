// Runs another program for a test and collects what it wrote.
#pragma once

#include <string>
#include <vector>

namespace Orna::Tests {

struct TProgramResult
{
    int ExitStatus = -1; // the exit status, or -1 when the program did not exit normally
    std::string Output;  // standard output and standard error, interleaved as written
};

// Runs `program` with `arguments` in the working directory, feeding `input` on its standard input, and waits
// for it to end.
TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments = {},
                          const std::string& input = "");

} // namespace Orna::Tests
