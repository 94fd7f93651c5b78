// scripts/with-xvfb.sh, which the tests that need an X server run under: its command gets a virtual display of
// its own, and neither the command nor the server outlives the script, whether the command ends or the script is
// interrupted as a terminal or a test runner interrupts it.
#include "OrnaTestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Orna::Tests {

namespace {

namespace fs = std::filesystem;

using TClock = std::chrono::steady_clock;

// The command writes its process and its display, then waits: for a minute, or until the test writes "go". Started
// in the background, it ignores SIGINT as a script's background commands do.
const char* const WRITE_PROCESS = "echo \"$$ ${DISPLAY#:}\" > command.txt; ";
const char* const WAIT_FOR_GO = "while [ ! -e go ]; do sleep 0.02; done; ";
const std::string WAIT_A_MINUTE = std::string(WRITE_PROCESS) + "exec sleep 60";

// The script and the processes it started; a script still running when the test ends is killed with them.
struct TRun
{
    ~TRun()
    {
        if (Script > 0 && waitpid(Script, nullptr, WNOHANG) == 0)
        {
            kill(-Script, SIGKILL);
            waitpid(Script, nullptr, 0);
        }
    }

    pid_t Script = -1;
    pid_t Command = -1;
    pid_t Server = -1;
};

bool HasXvfb()
{
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// The script in a process group of its own, as a terminal starts a command, running `command` through sh.
pid_t StartScript(const std::string& command)
{
    const pid_t script = fork();
    if (script == 0)
    {
        setsid();
        execl("/bin/sh", "sh", ORNA_WITH_XVFB, "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return script;
}

// The child of `parent` that runs the program `name`, from the process table; -1 when there is none.
pid_t FindChild(pid_t parent, const std::string& name)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc"))
    {
        std::ifstream stat(entry.path() / "stat");
        pid_t process = -1;
        std::string command;
        char state = 0;
        pid_t parentOfProcess = -1;
        if (stat >> process >> command >> state >> parentOfProcess && parentOfProcess == parent &&
            command == "(" + name + ")")
            return process;
    }
    return -1;
}

// The command's and the server's processes, once the command has written its own on its display.
bool FindProcesses(TRun& run)
{
    const auto end = TClock::now() + std::chrono::seconds(10);
    while (TClock::now() < end)
    {
        std::ifstream written("command.txt");
        int display = -1;
        if (written >> run.Command >> display)
        {
            run.Server = FindChild(run.Script, "Xvfb");
            return run.Server > 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The script's exit status once it ends within a few seconds, -1 otherwise.
int WaitForExit(pid_t script)
{
    const auto end = TClock::now() + std::chrono::seconds(10);
    while (TClock::now() < end)
    {
        int status = 0;
        if (waitpid(script, &status, WNOHANG) == script)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

bool IsGone(pid_t process)
{
    return kill(process, 0) != 0 && errno == ESRCH;
}

} // namespace

TEST(WithXvfb, InterruptedScript_EndsItsCommandAndItsServer)
{
    if (!HasXvfb())
        GTEST_SKIP() << "Xvfb is not installed";
    const struct
    {
        int Signal;
        bool ToGroup; // as a terminal sends it, to every process of the foreground group
        int ExitStatus;
    } cases[] = {
        {SIGINT, true, 130},
        {SIGTERM, false, 143},
        {SIGHUP, true, 129},
    };
    for (const auto& c : cases)
    {
        CScratchDirectory scratch;
        TRun run;
        run.Script = StartScript(WAIT_A_MINUTE);
        ASSERT_TRUE(FindProcesses(run)) << "the command did not start on a display of its own";
        kill(c.ToGroup ? -run.Script : run.Script, c.Signal);

        EXPECT_EQ(c.ExitStatus, WaitForExit(run.Script)) << c.Signal;
        EXPECT_TRUE(IsGone(run.Command)) << "the command outlived signal " << c.Signal;
        EXPECT_TRUE(IsGone(run.Server)) << "the server outlived signal " << c.Signal;
    }
}

TEST(WithXvfb, EndedCommand_GivesItsStatusAndEndsTheServer)
{
    if (!HasXvfb())
        GTEST_SKIP() << "Xvfb is not installed";
    CScratchDirectory scratch;
    TRun run;
    run.Script = StartScript(std::string(WRITE_PROCESS) + WAIT_FOR_GO + "exit 3");
    ASSERT_TRUE(FindProcesses(run));
    std::ofstream("go").close();

    EXPECT_EQ(3, WaitForExit(run.Script));
    EXPECT_TRUE(IsGone(run.Server));
}

TEST(WithXvfb, SetDisplay_IsNotTheCommands)
{
    if (!HasXvfb())
        GTEST_SKIP() << "Xvfb is not installed";
    CScratchDirectory scratch;
    setenv("DISPLAY", ":4242", 1);
    TRun run;
    run.Script = StartScript(std::string(WRITE_PROCESS) + WAIT_FOR_GO + "exit 0");
    unsetenv("DISPLAY");
    ASSERT_TRUE(FindProcesses(run)) << "the command ran on the display DISPLAY named";
    std::ofstream("go").close();
    EXPECT_EQ(0, WaitForExit(run.Script));
}

} // namespace Orna::Tests
