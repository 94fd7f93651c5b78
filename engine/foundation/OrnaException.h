// The engine's exception family.
//
// Every failure of the engine, its plug-ins and the samples is a CException. Each carries a full message for the
// user (what()) and a one-line short message for the log (what_short()). The derived types only compose the two
// texts from their arguments in fixed words. Raise them with ORNA_THROW (logged, stamped with file and line) or
// check conditions with ORNA_ASSERT, both in OrnaRaise.h.
#pragma once

#include <Orna/OrnaExport.h>

#include <exception>
#include <string>

namespace Orna {

class ORNA_EXPORT CException : public std::exception
{
public:
    // Becomes the last exception (GetLastException) until another is built or this one is destroyed.
    CException(const std::string& message = "");
    CException(const CException& copy);
    CException& operator=(const CException& copy);
    ~CException() override;

    const char* what() const noexcept override;
    const char* what_short() const;

    // Appends "File: '<file>' Line: <line>" to the full message and " (<file>, L<line>)" to the short one.
    void SetFileLine(std::string file, int line);

    // The exception most recently built that still exists, or null.
    static CException* GetLastException();

protected:
    std::string m_Message;
    std::string m_ShortMessage;

    static CException* ms_pLast;
};

// A condition checked by ORNA_ASSERT did not hold.
struct ORNA_EXPORT CAssertException : public CException
{
    CAssertException(const std::string& file, int line, const std::string& message);
};

// A text could not be converted to the requested type.
struct ORNA_EXPORT CBadConversion : public CException
{
    CBadConversion(const std::string& message, const std::string& where);
};

// A tracked block was released with the other form of delete than the one that allocated it.
struct ORNA_EXPORT CBadDelete : public CException
{
    CBadDelete(const void* address, const std::string& file, int line, bool allocatedAsArray);
};

// A dynamic library could not be loaded or unloaded, or lacks an entry point.
struct ORNA_EXPORT CDynLibError : public CException
{
    CDynLibError(const std::string& library, const std::string& message, const std::string& where);
};

// A file could not be found, opened, read or written, or has no loader.
struct ORNA_EXPORT CLoadingFailed : public CException
{
    CLoadingFailed(const std::string& file, const std::string& message, const std::string& where);
};

// A resource is exhausted. The short message names only where it happened.
struct ORNA_EXPORT COutOfMemory : public CException
{
    COutOfMemory(const std::string& message, const std::string& where);
};

// The current code path does not offer a feature.
struct ORNA_EXPORT CUnsupported : public CException
{
    CUnsupported(const std::string& feature, const std::string& where);
};

// An address as at least eight upper-case hexadecimal digits, zero-padded, without prefix.
ORNA_EXPORT std::string FormatAddress(const void* address);

} // namespace Orna
