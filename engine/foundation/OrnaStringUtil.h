// CStringUtil: trimming, case changes and splitting of 8-bit strings.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>
#include <vector>

namespace Orna {

class ORNA_EXPORT CStringUtil
{
public:
    // The empty string, for operations that return a reference to "no text".
    static const std::string BLANK;

    // Removes spaces, tabs and carriage returns at the start (left) and the end (right); line feeds stay.
    static void Trim(std::string& str, bool left = true, bool right = true);

    // Change the letters A-Z (a-z); every other byte stays.
    static void ToLowerCase(std::string& str);
    static void ToUpperCase(std::string& str);
    static std::string ToLower(const std::string& str);
    static std::string ToUpper(const std::string& str);

    // Replaces `tokens` with the non-empty runs of `str` between characters of `delimiters`.
    static void Split(const std::string& str, std::vector<std::string>& tokens, const std::string& delimiters);
};

} // namespace Orna
