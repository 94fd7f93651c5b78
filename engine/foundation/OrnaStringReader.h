// CStringReader: reads typed values one by one from a text, as the console reads a command's arguments.
//
// Each read skips leading white space and extracts one value with the standard formatted extraction (a string
// receives one word). Failures raise CBadConversion with the engine's French messages (Windows-1252 bytes).
#pragma once

#include <Orna/OrnaException.h>
#include <Orna/OrnaExport.h>

#include <sstream>
#include <string>
#include <typeinfo>

namespace Orna {

// The readable name of a type ("std::__cxx11::basic_string<char, ...>"), as run-time type information gives it.
ORNA_EXPORT std::string DemangledTypeName(const std::type_info& type);

class ORNA_EXPORT CStringReader
{
public:
    explicit CStringReader(const std::string& text) : m_Stream(text) {}

    template <class T>
    CStringReader& operator>>(T& value)
    {
        if (!(m_Stream >> value))
        {
            const std::string type = DemangledTypeName(typeid(T));
            if (m_Stream.eof())
                throw CBadConversion("Tentative d'extraire un \"" + type + "\" \xE0 partir d'une cha\xEEne vide", "");
            throw CBadConversion("Impossible de convertir de \"string\" en \"" + type + "\"", "");
        }
        return *this;
    }

    // Raises when anything, even a single space, is left before the next line feed.
    void CheckEnd()
    {
        std::string rest;
        std::getline(m_Stream, rest);
        if (!rest.empty())
            throw CBadConversion("Cha\xEEne trop longue, \"" + rest + "\" n'a pas \xE9t\xE9 extrait", "");
    }

private:
    std::istringstream m_Stream;
};

} // namespace Orna
