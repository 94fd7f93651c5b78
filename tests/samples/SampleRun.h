// CSampleRun: one sample program running as its own process, started as a user starts it from a terminal, for
// the end-to-end tests.
//
// The program runs in a fresh copy of its working directory (build/samples/<Program>, with its media), so a test
// may remove files from the copy and every run writes its own "orna.log". The copy has no "config.xml" and
// standard input is /dev/null: the configuration dialog then takes the OpenGL render system with its default
// options (640 x 480, windowed).
// Standard output and standard error go to files of the copy. A program still running when the object goes is
// killed.
#pragma once

#include "OrnaTestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Orna::Tests {

// Copies the working directory of `program` (build/samples/<program>) into the directory `into`, without what a
// user's runs leave there (the log, a saved configuration) and without `missingFiles` (paths relative to it);
// returns the copy's path.
std::string CopyWorkingDirectory(const std::string& program, const std::string& into,
                                 const std::vector<std::string>& missingFiles = {});

// The system's GL driver is unloaded when a sample shuts its window down, and the allocations it keeps until then
// lose the name of their library: no suppression can tell them from ours. Leaks are checked by the tests that run
// the engine in their own process, which keep the driver loaded; this turns the check off for the sample programs
// this process starts from now on, directly or through another program.
void SkipLeakChecksOfSamples();

// The program file of a sample.
std::string SampleProgram(const std::string& program);

class CSampleRun
{
public:
    // Copies the working directory of `program`, removes `missingFiles` (paths relative to it) from the copy,
    // gives the files of `replacedFiles` (paths relative to it) their new contents and starts the program there.
    explicit CSampleRun(const std::string& program, const std::vector<std::string>& missingFiles = {},
                        const std::map<std::string, std::string>& replacedFiles = {});
    ~CSampleRun();
    CSampleRun(const CSampleRun&) = delete;
    CSampleRun& operator=(const CSampleRun&) = delete;

    // Waits at most `seconds` for the program to end; true once it has.
    bool WaitForExit(double seconds);
    // The exit status of an ended program; -1 while it runs or when a signal ended it.
    int ExitStatus() const { return m_ExitStatus; }

    std::string StandardError() const;
    // The lines of the engine log the program wrote in its directory.
    std::vector<std::string> LogLines() const;

private:
    CScratchDirectory m_Scratch;
    std::string m_Directory;
    pid_t m_Process = -1;
    bool m_Ended = false;
    int m_ExitStatus = -1;
};

// Whether `lines` are a whole engine log of a sample run: the header, the start-up with the capability report,
// the initialisation of the window titled `title`, the shutdown ending with "<-- Shutdown Root", and the footer,
// without a GL error (which the builds that check GL calls log).
testing::AssertionResult IsCompleteLog(const std::vector<std::string>& lines, const std::string& title);

} // namespace Orna::Tests
