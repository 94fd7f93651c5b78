// Runs another program for a test and collects what it wrote.
#pragma once

#include <functional>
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

// Runs `body` in a child process made by fork and returns the text it returned, followed by how the child ended
// when it did not return normally. For conditions a test must not impose on its own process or on the tests
// beside it (resource limits, mounts). The child leaves through _exit, so nothing the test built is taken down
// twice; `body` reports what it found in its text.
std::string RunInChildProcess(const std::function<std::string()>& body);

} // namespace Orna::Tests
