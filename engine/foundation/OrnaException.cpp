/*
 * Composes the two texts an exception carries and remembers the last one built. The base
 * constructor registers the object in ms_pLast and gives both texts a starting value; the derived
 * constructors pass it an empty message and then assign the finished texts in their bodies.
 * SetFileLine appends to whatever is there, so it has to run after construction is complete.
 * Registration is by address, without ownership.
 */
#include <Orna/OrnaException.h>

#include <cstdint>
#include <iomanip>
#include <sstream>

namespace Orna {

CException* CException::ms_pLast = nullptr;

CException::CException(const std::string& message) : m_Message(message), m_ShortMessage("EXCEPTION undefined")
{
    ms_pLast = this;
}

// Copies both texts but leaves ms_pLast alone: a copy does not register itself as the last
// exception.
CException::CException(const CException& copy)
    : std::exception(copy), m_Message(copy.m_Message), m_ShortMessage(copy.m_ShortMessage)
{
}

CException& CException::operator=(const CException& copy)
{
    m_Message = copy.m_Message;
    m_ShortMessage = copy.m_ShortMessage;
    return *this;
}

CException::~CException()
{
    // The terminate handler reads the last exception; it must never find a destroyed one.
    if (ms_pLast == this)
        ms_pLast = nullptr;
}

const char* CException::what() const noexcept
{
    // The pointer reaches into m_Message, so it holds only until SetFileLine or an assignment
    // changes the text, or the exception is destroyed.
    return m_Message.c_str();
}

const char* CException::what_short() const
{
    return m_ShortMessage.c_str();
}

void CException::SetFileLine(std::string file, int line)
{
    // Each call adds to the texts, so a second call would leave two locations in them.
    std::ostringstream full;
    full << m_Message << "\nFile: '" << file << "' Line: " << line;
    m_Message = full.str();

    std::ostringstream brief;
    brief << m_ShortMessage << " (" << file << ", L" << line << ")";
    m_ShortMessage = brief.str();
}

CException* CException::GetLastException()
{
    return ms_pLast;
}

CAssertException::CAssertException(const std::string& file, int line, const std::string& message) : CException("")
{
    std::ostringstream full;
    full << message << "\n" << file << " (" << line << ")";
    m_Message = full.str();
}

CBadConversion::CBadConversion(const std::string& message, const std::string& where) : CException("")
{
    m_Message = "EXCEPTION CBadConversion in " + where + "\nConversion error : " + message;
    m_ShortMessage = "EXCEPTION CBadConversion in " + where + " --> Conversion error : " + message;
}

CBadDelete::CBadDelete(const void* address, const std::string& file, int line, bool allocatedAsArray) : CException("")
{
    // Names the mismatched pair: a block allocated as an array was released with plain delete, and
    // the other way round.
    const std::string kind = allocatedAsArray ? "new[] / delete" : "new / delete[]";
    std::ostringstream full;
    full << "EXCEPTION CBadDelete --> " << kind << " detectee\nAddress : 0x" << FormatAddress(address)
         << "\nSource file : " << file << " (" << line << ")";
    m_Message = full.str();
    m_ShortMessage = "EXCEPTION CBadDelete --> " + kind + " detectee";
}

CDynLibError::CDynLibError(const std::string& library, const std::string& message, const std::string& where)
    : CException("")
{
    m_Message = "EXCEPTION CDynLibError in " + where + "\nError in the library '" + library + "'\n" + message;
    m_ShortMessage = "EXCEPTION CDynLibError in " + where + " --> Error in the library '" + library + "'";
}

CLoadingFailed::CLoadingFailed(const std::string& file, const std::string& message, const std::string& where)
    : CException("")
{
    m_Message = "EXCEPTION CLoadingFailed in " + where + "\nError in the load of '" + file + "'\n" + message;
    m_ShortMessage = "EXCEPTION CLoadingFailed in " + where + " --> Error in the load of '" + file + "'";
}

COutOfMemory::COutOfMemory(const std::string& message, const std::string& where) : CException("")
{
    m_Message = "EXCEPTION COutOfMemory in " + where + "\n" + message;
    m_ShortMessage = "EXCEPTION COutOfMemory in " + where;
}

CUnsupported::CUnsupported(const std::string& feature, const std::string& where) : CException("")
{
    m_Message = "EXCEPTION CUnsupported in " + where + "\nUnsupported feature : " + feature;
    m_ShortMessage = "EXCEPTION CUnsupported in " + where + " --> Unsupported feature : " + feature;
}

std::string FormatAddress(const void* address)
{
    std::ostringstream text;
    // The cast to an integer makes the stream print plain digits under these flags. The width is a
    // minimum: 0x1A2B gives "00001A2B", null gives "00000000", and a longer address keeps all its
    // digits.
    text << std::uppercase << std::hex << std::setw(8) << std::setfill('0')
         << reinterpret_cast<std::uintptr_t>(address);
    return text.str();
}

} // namespace Orna
