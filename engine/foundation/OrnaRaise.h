// The two ways the engine reports a failure.
//
// ORNA_THROW(exception) is the logged raise: it stamps the exception with the source name and line, writes its
// short message to the log (when a logger is installed) and throws it. ORNA_ASSERT(condition) checks a
// precondition in every build and throws CAssertException with the condition's source text; it does not log.
// Source names are the file names without directory and extension ("OrnaRoot"), as the messages show them.
#pragma once

#include <Orna/OrnaException.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaLogger.h>

#include <string>

namespace Orna {

// "OrnaRoot" for ".../engine/root/OrnaRoot.cpp".
ORNA_EXPORT std::string SourceName(const char* path);

template <class TException>
[[noreturn]] void RaiseLogged(TException exception, const char* path, int line)
{
    exception.SetFileLine(SourceName(path), line);
    if (ILogger::IsInstalled())
        ILogger::Log("%s", exception.what_short());
    throw exception;
}

} // namespace Orna

#define ORNA_THROW(exception) ::Orna::RaiseLogged(exception, __FILE__, __LINE__)

#define ORNA_ASSERT(condition)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            throw ::Orna::CAssertException(::Orna::SourceName(__FILE__), __LINE__,                                     \
                                           "Unsatisfied condition\n\n" #condition);                                    \
    } while (false)
