#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Orna {

namespace {

const int EXIT_SUCCEEDED = 0;
const int EXIT_FAILED = 3;

// A crash of the child ends it at once: the program's own handlers (a sanitizer's report, a terminate handler)
// are not for it.
void RestoreDefaultCrashHandling()
{
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
        std::signal(signal, SIG_DFL);
}

// A library that ends the child with exit() (libjpeg's default error handler does) must not run the program's
// exit handlers in it: this one, registered last, runs first and ends the child as failed.
void EndWithoutExitHandlers()
{
    _exit(EXIT_FAILED);
}

[[noreturn]] void RunChild(const std::function<bool()>& work)
{
    RestoreDefaultCrashHandling();
    std::atexit(EndWithoutExitHandlers);
    bool succeeded = false;
    try
    {
        succeeded = work();
    }
    catch (...)
    {
        succeeded = false;
    }
    _exit(succeeded ? EXIT_SUCCEEDED : EXIT_FAILED);
}

// Waits for the child to close its end of the pipe, which it does by ending; false when the time runs out first.
bool WaitForEnd(int pipeEnd, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        const long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd end = {pipeEnd, POLLIN, 0};
        const int ready = poll(&end, 1, static_cast<int>(left));
        if (ready > 0)
        {
            char byte;
            if (read(pipeEnd, &byte, 1) <= 0)
                return true;
        }
        else if (ready < 0 && errno != EINTR)
            return false;
    }
}

TChildResult ResultOf(int status)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCEEDED)
        return {CHILD_SUCCEEDED, ""};
    if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_FAILED)
        return {CHILD_FAILED, ""};
    if (WIFSIGNALED(status))
        return {CHILD_CRASHED,
                std::string("signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")"};
    return {CHILD_CRASHED, "exit status " + std::to_string(WEXITSTATUS(status))};
}

} // namespace

CSharedBlock::CSharedBlock(std::size_t Size) : m_Data(nullptr), m_Size(Size)
{
    void* data = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    m_Data = static_cast<unsigned char*>(data);
}

CSharedBlock::~CSharedBlock()
{
    munmap(m_Data, m_Size);
}

TChildResult RunInChildProcess(const std::function<bool()>& Work, int Milliseconds)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {CHILD_NOT_STARTED, std::string("no pipe: ") + std::strerror(errno)};
    const pid_t child = fork();
    if (child < 0)
    {
        const int error = errno;
        close(ends[0]);
        close(ends[1]);
        return {CHILD_NOT_STARTED, std::string("no process: ") + std::strerror(error)};
    }
    if (child == 0)
    {
        close(ends[0]);
        RunChild(Work);
    }
    close(ends[1]);
    const bool ended = WaitForEnd(ends[0], Milliseconds);
    close(ends[0]);
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!ended)
        return {CHILD_TIMED_OUT, "after " + std::to_string(Milliseconds) + " ms"};
    return ResultOf(status);
}

} // namespace Orna
