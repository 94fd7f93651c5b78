/*
 * Starts a sample program as a child process in a private copy of its working directory and
 * collects what it leaves there. CSampleRun prepares the copy, forks and executes the program;
 * WaitForExit polls for its end, and the destructor kills it if it has not been seen to end.
 * Standard error and the engine's log are read back from files in the copy. IsCompleteLog then
 * judges whether such a log tells of a full start and an orderly shutdown.
 */
#include "SampleRun.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Orna::Tests {

namespace {

namespace fs = std::filesystem;

// Relative names: the child opens them after changing its directory, so they land in the copy,
// where StandardError looks for them.
const char* const STANDARD_OUTPUT = "standard-output.txt";
const char* const STANDARD_ERROR = "standard-error.txt";

// Runs in the child: the program in its directory, with its standard streams redirected.
[[noreturn]] void ExecuteSample(const std::string& program, const std::string& directory)
{
    if (chdir(directory.c_str()) == 0)
    {
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(open(STANDARD_OUTPUT, O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(STANDARD_ERROR, O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // Set in the child, so the environment of the test process stays as it is.
        SkipLeakChecksOfSamples();
        // Returns only when the program could not be started; control then falls through to the
        // exit below.
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    }
    // _exit skips the exit handlers and stream buffers inherited from the test process, which exit
    // would run and flush a second time. 127 is the status shells use for a command that was not
    // found.
    _exit(127);
}

// The text of the log entry `line` ("hh:mm:ss: text"), or false when it is no entry.
bool EntryText(const std::string& line, std::string& text)
{
    // The whole line has to match: "12:34:56: <-- Shutdown Root" gives "<-- Shutdown Root".
    static const std::regex entry(R"(\d\d:\d\d:\d\d: (.*))");
    std::smatch match;
    if (!std::regex_match(line, match, entry))
        return false;
    text = match[1];
    return true;
}

} // namespace

void SkipLeakChecksOfSamples()
{
    const char* options = getenv("ASAN_OPTIONS");
    // Options are separated by colons and a later one overrides an earlier one, so appending keeps
    // the caller's other settings. The old value is copied into the string before setenv replaces
    // it.
    setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
}

std::string CopyWorkingDirectory(const std::string& program, const std::string& into,
                                 const std::vector<std::string>& missingFiles)
{
    const fs::path copy = fs::path(into) / program;
    fs::copy(fs::path(ORNA_SAMPLES_DIR) / program, copy, fs::copy_options::recursive);
    // What a user's runs leave there: the log, and the configuration that would replace the default options.
    for (const char* leftover : {"orna.log", "config.xml"})
        fs::remove(copy / leftover);
    for (const std::string& file : missingFiles)
    {
        // Unlike the leftovers above, these files must exist: a removal that removes nothing would
        // let a test run with its medium still in place.
        if (!fs::remove(copy / file))
            throw std::runtime_error("the sample's directory has no " + file + " to remove");
    }
    return copy.string();
}

std::string SampleProgram(const std::string& program)
{
    return std::string(ORNA_SAMPLE_BIN_DIR) + "/" + program;
}

CSampleRun::CSampleRun(const std::string& program, const std::vector<std::string>& missingFiles,
                       const std::map<std::string, std::string>& replacedFiles)
    : m_Directory(CopyWorkingDirectory(program, m_Scratch.Path(), missingFiles))
{
    // Files are replaced before the fork, so the program finds the new contents from its start.
    for (const auto& [file, contents] : replacedFiles)
    {
        if (!fs::is_regular_file(fs::path(m_Directory) / file))
            throw std::runtime_error("the sample's directory has no " + file + " to replace");
        WriteFile(m_Directory + "/" + file, contents);
    }
    m_Process = fork();
    // Throwing here also means that the destructor does not run; it would pass -1 to kill, which
    // addresses every process it may signal.
    if (m_Process < 0)
        throw std::runtime_error("the sample program cannot be started");
    // The child never returns from this call, so it cannot go on running the tests.
    if (m_Process == 0)
        ExecuteSample(SampleProgram(program), m_Directory);
}

CSampleRun::~CSampleRun()
{
    // Once waitpid has collected the process, its number may belong to another one and must not be
    // signalled.
    if (m_Ended)
        return;
    kill(m_Process, SIGKILL);
    // Collects the killed child, so that no zombie stays behind and the program is gone before the
    // members, the scratch directory among them, are destroyed.
    waitpid(m_Process, nullptr, 0);
}

bool CSampleRun::WaitForExit(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_Ended)
    {
        int status = 0;
        // Tried before the time is checked, so even a wait of 0 seconds notices a process that has
        // already ended. After a false result the call can be repeated.
        if (waitpid(m_Process, &status, WNOHANG) == m_Process)
        {
            m_Ended = true;
            // A program ended by a signal has no exit status of its own; -1 keeps it apart from
            // the statuses 0 to 255.
            m_ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        else if (std::chrono::steady_clock::now() >= end)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string CSampleRun::StandardError() const
{
    return ReadFile(m_Directory + "/" + STANDARD_ERROR);
}

std::vector<std::string> CSampleRun::LogLines() const
{
    return ReadLines(m_Directory + "/orna.log");
}

namespace {

// The start of what the builds that check GL calls log for each GL error.
const char* const GL_ERROR = "WARNING - OpenGL error ";

} // namespace

testing::AssertionResult IsCompleteLog(const std::vector<std::string>& lines, const std::string& title)
{
    static const std::regex header(R"( Orna::Engine v0\.5\.0 - Event log - \d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
    static const std::regex footer(R"( Orna::Engine closed at \d\d:\d\d:\d\d - Goodbye ! )");
    const std::size_t count = lines.size();
    // Four header lines, four footer lines and at least one entry; the fixed indices below depend
    // on this.
    if (count < 9)
        return testing::AssertionFailure() << "the log has only " << count << " lines";
    if (lines[0] != std::string(55, '=') || !std::regex_match(lines[1], header) || lines[2] != lines[0] ||
        !lines[3].empty())
        return testing::AssertionFailure()
               << "the log does not start with its header; its second line is \"" << lines[1] << "\"";
    if (!lines[count - 4].empty() || lines[count - 3] != std::string(45, '=') ||
        !std::regex_match(lines[count - 2], footer) || lines[count - 1] != lines[count - 3])
        return testing::AssertionFailure()
               << "the log does not end with its footer; its last line but one is \"" << lines[count - 2] << "\"";

    const std::vector<std::string> milestones = {"--> Create ResourceManager",
                                                 "Loading library GLBackend.dll",
                                                 "--> Initialise Root",
                                                 "RenderSystem capabilities :",
                                                 "--> Init RenderTarget '" + title + "'",
                                                 "<-- Shutdown RenderSystem",
                                                 "Unloading library GLBackend.dll",
                                                 "<-- Shutdown Root"};
    // Counts the milestones met so far. Only the next one in the list is compared, so other
    // entries may stand between them, but one that comes too early is not counted and the log is
    // reported as lacking it or an earlier one.
    std::size_t reached = 0;
    std::string text;
    for (std::size_t i = 4; i < count - 4; ++i)
    {
        if (!EntryText(lines[i], text))
            return testing::AssertionFailure() << "line " << i + 1 << " of the log is no entry: \"" << lines[i] << "\"";
        // A search backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (text.rfind(GL_ERROR, 0) == 0)
            return testing::AssertionFailure() << "line " << i + 1 << " of the log is a GL error: \"" << text << "\"";
        if (reached < milestones.size() && text == milestones[reached])
            ++reached;
    }
    if (reached < milestones.size())
        return testing::AssertionFailure() << "the log lacks \"" << milestones[reached] << "\" in its place";
    // The loop leaves the last entry in text, so this fails when something is logged after the
    // root's shutdown, even if all milestones were reached.
    if (text != milestones.back())
        return testing::AssertionFailure() << "the last entry of the log is \"" << text << "\"";
    return testing::AssertionSuccess();
}

} // namespace Orna::Tests
