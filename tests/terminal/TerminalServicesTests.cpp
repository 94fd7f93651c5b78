// The real platform services library, loaded by the root: its dialog asks on a terminal and asks nothing when
// standard input is not one.
#include "OrnaTestFiles.h"
#include "OrnaTestProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the probe on a pseudo-terminal, answering each question as it appears.
Orna::Tests::TProgramResult RunOnTerminal(const std::vector<std::string>& answers)
{
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0)
    {
        execl(ORNA_DIALOG_PROBE, ORNA_DIALOG_PROBE, static_cast<char*>(nullptr));
        _exit(127);
    }
    Orna::Tests::TProgramResult result;
    std::size_t answered = 0;
    std::size_t promptsSeen = 0;
    char buffer[4096];
    for (;;)
    {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0)
            break;
        const ssize_t count = read(terminal, buffer, sizeof(buffer));
        if (count <= 0)
            break;
        result.Output.append(buffer, static_cast<std::size_t>(count));
        // Every question ends with "] " or ": "; answer each new one.
        std::size_t prompts = 0;
        for (std::size_t at = 0; (at = result.Output.find("] ", at)) != std::string::npos; ++at)
            ++prompts;
        for (std::size_t at = 0; (at = result.Output.find("quit: ", at)) != std::string::npos; ++at)
            ++prompts;
        while (promptsSeen < prompts && answered < answers.size())
        {
            const std::string line = answers[answered++] + "\n";
            if (write(terminal, line.data(), line.size()) < 0)
                break;
            ++promptsSeen;
        }
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

TEST(TerminalServices, DialogOnATerminalAsksAndSavesTheChoice)
{
    Orna::Tests::CScratchDirectory directory;
    // Render system 1, option 3 (Video Mode) set to its value 4 (1024x768), then start.
    const Orna::Tests::TProgramResult result = RunOnTerminal({"1", "3", "4", ""});
    EXPECT_EQ(0, result.ExitStatus);
    EXPECT_NE(std::string::npos, result.Output.find("RESULT true OpenGL 1024x768")) << result.Output;
    EXPECT_TRUE(std::filesystem::exists("config.xml"));
}

TEST(TerminalServices, DialogOnATerminalCanBeCancelled)
{
    Orna::Tests::CScratchDirectory directory;
    const Orna::Tests::TProgramResult result = RunOnTerminal({"q"});
    EXPECT_NE(std::string::npos, result.Output.find("RESULT false none none")) << result.Output;
    EXPECT_FALSE(std::filesystem::exists("config.xml"));
}

TEST(TerminalServices, DialogWithoutATerminalAsksNothing)
{
    Orna::Tests::CScratchDirectory directory;
    const Orna::Tests::TProgramResult result = Orna::Tests::RunProgram(ORNA_DIALOG_PROBE, {}, "2\nq\n");
    EXPECT_EQ(0, result.ExitStatus);
    EXPECT_NE(std::string::npos, result.Output.find("Orna: using the OpenGL render system with its current options"))
        << result.Output;
    EXPECT_NE(std::string::npos, result.Output.find("RESULT true OpenGL 640x480")) << result.Output;
}
