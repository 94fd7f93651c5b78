/*
 * Formats log entries and passes them to the one installed logger. Log builds a complete line,
 * break included, and hands it to the virtual Write; CLoggerFile puts the time before it in the
 * file. A logger has to be installed before the first Log. Deleting a CLoggerFile writes the
 * footer, so replacing or destroying the logger also closes its log.
 */
#include <Orna/OrnaFile.h>
#include <Orna/OrnaLocalTime.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaVersion.h>

#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace Orna {

namespace {

constexpr std::size_t ENTRY_BUFFER_SIZE = 512;

} // namespace

ILogger* ILogger::ms_pInstance = nullptr;

ILogger::~ILogger() = default;

void ILogger::Log(const char* format, ...)
{
    ORNA_ASSERT(ms_pInstance != NULL);

    // Room is kept for the line break and the terminating zero, so a long text is cut, never its line break.
    char buffer[ENTRY_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, ENTRY_BUFFER_SIZE - 1, format, arguments);
    va_end(arguments);
    if (length < 0)
        length = 0;
    // vsnprintf returns the length the whole text would have had, not what it stored, hence the
    // limit. A 600-character text ends at index 510, with the break there and the zero at 511; a
    // 5-character text gets its break at index 5.
    std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(length), ENTRY_BUFFER_SIZE - 2);
    buffer[end] = '\n';
    buffer[end + 1] = '\0';

    ms_pInstance->Write(buffer);
}

void ILogger::SetLogger(ILogger* logger)
{
    // Without this check the logger would be deleted and then kept as the installed one.
    if (logger == ms_pInstance)
        return;
    delete ms_pInstance;
    ms_pInstance = logger;
}

bool ILogger::IsInstalled()
{
    return ms_pInstance != nullptr;
}

void ILogger::Destroy()
{
    delete ms_pInstance;
    ms_pInstance = nullptr;
}

std::string ILogger::CurrentDate() const
{
    return LocalTimeText("%d/%m/%Y");
}

std::string ILogger::CurrentTime() const
{
    return LocalTimeText("%H:%M:%S");
}

CLoggerFile::CLoggerFile(const std::string& fileName) : m_File(NativePath(fileName), std::ios::out | std::ios::trunc)
{
    if (!m_File)
        ORNA_THROW(CLoadingFailed(fileName, "Impossible to write in file", "CLoggerFile::CLoggerFile"));

    m_File << std::string(55, '=') << "\n";
    m_File << " Orna::Engine v" << VersionNumbers() << " - Event log - " << CurrentDate() << " " << CurrentTime()
           << "\n";
    m_File << std::string(55, '=') << "\n\n";
}

CLoggerFile::~CLoggerFile()
{
    m_File << "\n";
    m_File << std::string(45, '=') << "\n";
    m_File << " Orna::Engine closed at " << CurrentTime() << " - Goodbye ! \n";
    m_File << std::string(45, '=') << "\n";
}

void CLoggerFile::Write(const std::string& message)
{
    ORNA_ASSERT(m_File.is_open());
    // The message already ends with its line break when it comes from Log, so none is added.
    m_File << CurrentTime() << ": " << message;
    std::cout << message;
}

} // namespace Orna
