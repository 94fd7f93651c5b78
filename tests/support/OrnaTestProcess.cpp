#include "OrnaTestProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace Orna::Tests {

TProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& input)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(fromChild[1], STDERR_FILENO);
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // The input is small: it fits in the pipe, so writing it all before reading cannot block.
    if (!input.empty() && write(toChild[1], input.data(), input.size()) < 0)
        input.size();
    close(toChild[1]);

    TProgramResult result;
    char buffer[4096];
    for (ssize_t count; (count = read(fromChild[0], buffer, sizeof(buffer))) > 0;)
        result.Output.append(buffer, static_cast<std::size_t>(count));
    close(fromChild[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace Orna::Tests
