/*
 * Forks a child, gathers what it writes through a pipe until end of file, then reaps it for its
 * exit status. One function replaces the child with another program, the other runs a callable in
 * the forked copy of the test. The parent has to close its own write end before it reads, or the
 * end of file never comes, and has to read before it waits, or a child with a full pipe never
 * exits.
 */
#include "OrnaTestProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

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
        // A copy of this end left open in the child would keep its standard input from ever
        // reaching end of file.
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; the caller then sees exit status 127.
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // The input is small: it fits in the pipe, so writing it all before reading cannot block.
    if (!input.empty() && write(toChild[1], input.data(), input.size()) < 0)
        input.size();
    // Tells the program that its input has ended.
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

namespace {

// Turns an exception into text, so that it cannot unwind into the child's copy of the test runner.
std::string RunBody(const std::function<std::string()>& body)
{
    try
    {
        return body();
    }
    catch (const std::exception& e)
    {
        return std::string("the child process raised: ") + e.what();
    }
    catch (...)
    {
        return "the child process raised an exception";
    }
}

} // namespace

std::string RunInChildProcess(const std::function<std::string()>& body)
{
    int fromChild[2];
    if (pipe(fromChild) != 0)
        return "no pipe to a child process";
    const pid_t child = fork();
    if (child < 0)
        return "no child process";
    if (child == 0)
    {
        close(fromChild[0]);
        const std::string text = RunBody(body);
        // A write may take only part of the text, so the loop goes on from the first byte not yet
        // written.
        for (std::size_t written = 0; written < text.size();)
        {
            const ssize_t count = write(fromChild[1], text.data() + written, text.size() - written);
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    close(fromChild[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t count; (count = read(fromChild[0], buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<std::size_t>(count));
    close(fromChild[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "(the child process ended abnormally, status " + std::to_string(status) + ")";
    return text;
}

} // namespace Orna::Tests
