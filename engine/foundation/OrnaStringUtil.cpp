/*
 * Trims and changes case in place, and splits text into a caller's vector. The case functions
 * share two helpers that test ASCII ranges, so the locale plays no part.
 */
#include <Orna/OrnaStringUtil.h>

namespace Orna {

namespace {

const char* const TRIMMED = " \t\r";

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

const std::string CStringUtil::BLANK;

void CStringUtil::Trim(std::string& str, bool left, bool right)
{
    if (right)
    {
        std::string::size_type last = str.find_last_not_of(TRIMMED);
        // When only trimmed characters are found, last is npos and the whole string is erased.
        str.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (left)
        str.erase(0, std::min(str.find_first_not_of(TRIMMED), str.size()));
}

void CStringUtil::ToLowerCase(std::string& str)
{
    for (char& c : str)
        c = Lower(c);
}

void CStringUtil::ToUpperCase(std::string& str)
{
    for (char& c : str)
        c = Upper(c);
}

std::string CStringUtil::ToLower(const std::string& str)
{
    std::string copy = str;
    ToLowerCase(copy);
    return copy;
}

std::string CStringUtil::ToUpper(const std::string& str)
{
    std::string copy = str;
    ToUpperCase(copy);
    return copy;
}

void CStringUtil::Split(const std::string& str, std::vector<std::string>& tokens, const std::string& delimiters)
{
    // Cleared before str is read, so str must not be an element of tokens.
    tokens.clear();
    std::string::size_type start = str.find_first_not_of(delimiters);
    while (start != std::string::npos)
    {
        std::string::size_type end = str.find_first_of(delimiters, start);
        tokens.push_back(str.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // When end is npos this search gives npos too and the loop ends. Splitting "a,,b" at ","
        // yields "a" and "b".
        start = str.find_first_not_of(delimiters, end);
    }
}

} // namespace Orna
