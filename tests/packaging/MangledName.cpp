#include "MangledName.h"

#include <cctype>
#include <cstring>
#include <map>

namespace Orna::Tests {

namespace {

const std::map<std::string, std::string>& OperatorNames()
{
    static const std::map<std::string, std::string> names = {
        {"nw", "new"}, {"na", "new[]"}, {"dl", "delete"}, {"da", "delete[]"}, {"ps", "+"},  {"ng", "-"},  {"ad", "&"},
        {"de", "*"},   {"co", "~"},     {"pl", "+"},      {"mi", "-"},        {"ml", "*"},  {"dv", "/"},  {"rm", "%"},
        {"an", "&"},   {"or", "|"},     {"eo", "^"},      {"aS", "="},        {"pL", "+="}, {"mI", "-="}, {"mL", "*="},
        {"dV", "/="},  {"rM", "%="},    {"aN", "&="},     {"oR", "|="},       {"eO", "^="}, {"ls", "<<"}, {"rs", ">>"},
        {"lS", "<<="}, {"rS", ">>="},   {"eq", "=="},     {"ne", "!="},       {"lt", "<"},  {"gt", ">"},  {"le", "<="},
        {"ge", ">="},  {"ss", "<=>"},   {"nt", "!"},      {"aa", "&&"},       {"oo", "||"}, {"pp", "++"}, {"mm", "--"},
        {"cm", ","},   {"pm", "->*"},   {"pt", "->"},     {"cl", "()"},       {"ix", "[]"}};
    return names;
}

// Reads one mangled name from its start; every step checks that the text has what it expects.
class CReader
{
public:
    explicit CReader(const std::string& text) : m_Text(text) {}

    TMangledName Read()
    {
        if (!Skip("_Z"))
            return PlainName();
        m_Name.Parsed = SpecialName() && Name();
        return m_Name;
    }

private:
    TMangledName PlainName()
    {
        m_Name.Parsed = !m_Text.empty();
        m_Name.Scope = {m_Text};
        m_Name.Complete = true;
        return m_Name;
    }

    bool Skip(const char* prefix)
    {
        if (m_Text.compare(m_Position, std::strlen(prefix), prefix) != 0)
            return false;
        m_Position += std::strlen(prefix);
        return true;
    }

    static bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

    char Peek(std::size_t ahead = 0) const
    {
        return m_Position + ahead < m_Text.size() ? m_Text[m_Position + ahead] : '\0';
    }

    // Virtual tables, type descriptions and guard variables name a type or an entity; thunks first give the
    // offsets they adjust by.
    bool SpecialName()
    {
        if (Skip("TV") || Skip("TI") || Skip("TS") || Skip("TT") || Skip("TC") || Skip("GV") || Skip("TW") ||
            Skip("TH"))
            return true;
        if (Skip("Tc"))
            return CallOffset() && CallOffset();
        if (Skip("T"))
            return CallOffset();
        return true;
    }

    // h <offset> _ or v <offset> _ <offset> _
    bool CallOffset()
    {
        const char kind = Peek();
        if (kind != 'h' && kind != 'v')
            return false;
        ++m_Position;
        return Offset() && (kind == 'h' || Offset());
    }

    bool Offset()
    {
        Skip("n");
        const std::size_t start = m_Position;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            ++m_Position;
        return m_Position > start && Skip("_");
    }

    bool Name()
    {
        if (Skip("N"))
            return NestedName();
        if (Skip("Z"))
            return Name(); // a local entity: the scope of the function it is in
        if (StandardAbbreviation())
            return Scope();
        return (SourceName() || OperatorName()) && Scope();
    }

    bool NestedName()
    {
        while (IsOneOf(Peek(), "rVKRO"))
            ++m_Position;
        if (!StandardAbbreviation() && !SourceName() && !OperatorName())
            return false;
        return Scope();
    }

    // The names that follow the first one, until the scope ends: at the end of the name (or of the nested name),
    // or at template arguments, a constructor or a destructor.
    bool Scope()
    {
        for (;;)
        {
            if (Peek() == 'E' || Peek() == '\0')
            {
                m_Name.Complete = true;
                return true;
            }
            if (std::isdigit(static_cast<unsigned char>(Peek())))
            {
                if (!SourceName())
                    return false;
            }
            else if (!OperatorName())
                return true;
        }
    }

    // St opens the scope std::; Sa, Sb, Ss, Si, So and Sd name one of the standard library's classes.
    bool StandardAbbreviation()
    {
        if (Peek() != 'S' || !IsOneOf(Peek(1), "tabsiod"))
            return false;
        m_Name.InStandardLibrary = true;
        m_Name.Scope.push_back("std");
        m_Position += 2;
        return true;
    }

    bool OperatorName()
    {
        const auto found = OperatorNames().find(m_Text.substr(m_Position, 2));
        if (found == OperatorNames().end())
            return false;
        m_Name.Scope.push_back("operator" + found->second);
        m_Position += 2;
        return true;
    }

    bool SourceName()
    {
        std::size_t length = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            length = length * 10 + static_cast<std::size_t>(m_Text[m_Position++] - '0');
        if (length == 0 || m_Position + length > m_Text.size())
            return false;
        const std::string name = m_Text.substr(m_Position, length);
        m_Position += length;
        if (name == "__gnu_cxx")
            m_Name.InStandardLibrary = true;
        m_Name.Scope.push_back(name);
        while (Skip("B"))
            if (!SkipSourceName())
                return false;
        return true;
    }

    bool SkipSourceName()
    {
        std::size_t length = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            length = length * 10 + static_cast<std::size_t>(m_Text[m_Position++] - '0');
        if (length == 0 || m_Position + length > m_Text.size())
            return false;
        m_Position += length;
        return true;
    }

    const std::string& m_Text;
    std::size_t m_Position = 0;
    TMangledName m_Name;
};

} // namespace

TMangledName ParseMangledName(const std::string& symbol)
{
    return CReader(symbol).Read();
}

} // namespace Orna::Tests
