// The engine's event log.
//
// Any code writes an entry with the static, printf-style ILogger::Log; the entry goes to the installed logger,
// which ILogger owns. CLoggerFile, the engine's logger, writes each entry to a file after the time of day and
// echoes it to the standard output. The root installs one on "orna.log" first thing and destroys it last.
#pragma once

#include <Orna/OrnaExport.h>

#include <fstream>
#include <string>

namespace Orna {

class CRoot;

class ORNA_EXPORT ILogger
{
public:
    virtual ~ILogger();

    // Formats one entry (at most 510 characters of text; longer texts are cut) and ends it with one line break.
    // Asserts that a logger is installed.
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Deletes the installed logger, if any, and installs `logger` (which may be null), taking ownership of it.
    // Installing the installed logger again changes nothing.
    static void SetLogger(ILogger* logger);

    // Whether a logger is installed.
    static bool IsInstalled();

protected:
    std::string CurrentDate() const; // "dd/mm/yyyy", local time
    std::string CurrentTime() const; // "hh:mm:ss", local time, 24-hour clock

private:
    friend class CRoot;

    // Deletes the installed logger and leaves none; the root's shutdown calls it last.
    static void Destroy();

    virtual void Write(const std::string& message) = 0;

    static ILogger* ms_pInstance;
};

// Writes the log to a file, framed by a header block and a footer block, and echoes entries to the standard
// output. Destroyed only through ILogger (SetLogger or the root's shutdown).
class ORNA_EXPORT CLoggerFile : public ILogger
{
public:
    // Truncates the file and writes the header; raises CLoadingFailed when the file cannot be written.
    CLoggerFile(const std::string& fileName = "Output.log");

private:
    ~CLoggerFile() override;

    void Write(const std::string& message) override;

    std::ofstream m_File;
};

} // namespace Orna
