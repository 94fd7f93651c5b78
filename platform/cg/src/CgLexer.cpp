#include "CgLexer.h"

#include "CgSourceError.h"

#include <cfloat>
#include <charconv>
#include <cstdio>

namespace Orna::Cg {

namespace {

// Longer names or literals only come from broken or hostile input.
const size_t MAX_TOKEN_LENGTH = 256;
const double MAX_INTEGER = 2147483647.0;

const char* const PUNCTUATORS[] = {"<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "++", "--", "+=",
                                   "-=",  "*=",  "/=", "&=", "|=", "^=", "%=", "<<", ">>", "{",  "}",
                                   "(",   ")",   "[",  "]",  ";",  ",",  ".",  ":",  "?",  "+",  "-",
                                   "*",   "/",   "%",  "=",  "<",  ">",  "!",  "&",  "|",  "^",  "~"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierPart(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

bool IsRealSuffix(char c)
{
    return c == 'f' || c == 'F' || c == 'h' || c == 'H' || c == 'x' || c == 'X';
}

std::string Printable(char c)
{
    if (c > ' ' && c < 127)
        return std::string("'") + c + "'";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(c));
    return text;
}

} // namespace

std::vector<TToken> CLexer::Tokenize(const std::string& source)
{
    CLexer lexer(source);
    lexer.Run();
    return std::move(lexer.m_Tokens);
}

CLexer::CLexer(const std::string& source) : m_Source(source)
{
}

void CLexer::Run()
{
    for (;;)
    {
        SkipSpaceAndComments();
        if (m_Position >= m_Source.size())
            break;
        char c = At(0);
        if (IsIdentifierStart(c))
            ReadIdentifier();
        else if (IsDigit(c) || (c == '.' && IsDigit(At(1))))
            ReadNumber();
        else if (c == '#')
            Fail("unsupported feature: preprocessor directives");
        else if (c == '"')
            Fail("unsupported feature: strings");
        else
            ReadPunctuator();
    }
    m_Tokens.push_back(Start(TToken::END));
}

void CLexer::SkipSpaceAndComments()
{
    while (m_Position < m_Source.size())
    {
        char c = At(0);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            Advance(1);
        else if (c == '/' && At(1) == '/')
        {
            while (m_Position < m_Source.size() && At(0) != '\n')
                Advance(1);
        }
        else if (c == '/' && At(1) == '*')
            SkipBlockComment();
        else
            break;
    }
}

void CLexer::SkipBlockComment()
{
    int line = m_Line;
    int column = m_Column;
    Advance(2);
    while (m_Position < m_Source.size() && !(At(0) == '*' && At(1) == '/'))
        Advance(1);
    if (m_Position >= m_Source.size())
        throw CSourceError(line, column, "unterminated comment");
    Advance(2);
}

void CLexer::ReadIdentifier()
{
    TToken token = Start(TToken::IDENTIFIER);
    size_t length = 0;
    while (IsIdentifierPart(At(length)))
        ++length;
    if (length > MAX_TOKEN_LENGTH)
        Fail("identifier too long");
    token.Text = m_Source.substr(m_Position, length);
    Advance(length);
    m_Tokens.push_back(token);
}

void CLexer::ReadNumber()
{
    TToken token = Start(TToken::INTEGER);
    size_t length = 0;
    bool hex = At(0) == '0' && (At(1) == 'x' || At(1) == 'X') && IsHexDigit(At(2));
    if (hex)
    {
        length = 2;
        while (IsHexDigit(At(length)))
            ++length;
    }
    else
    {
        while (IsDigit(At(length)))
            ++length;
        if (At(length) == '.')
        {
            token.Kind = TToken::REAL;
            ++length;
            while (IsDigit(At(length)))
                ++length;
        }
        if ((At(length) == 'e' || At(length) == 'E') &&
            (IsDigit(At(length + 1)) || ((At(length + 1) == '+' || At(length + 1) == '-') && IsDigit(At(length + 2)))))
        {
            token.Kind = TToken::REAL;
            length += 2;
            while (IsDigit(At(length)))
                ++length;
        }
    }
    if (length > MAX_TOKEN_LENGTH)
        Fail("numeric literal too long");
    token.Text = m_Source.substr(m_Position, length);
    const char* first = token.Text.data() + (hex ? 2 : 0);
    const char* last = token.Text.data() + token.Text.size();
    std::from_chars_result parsed{};
    if (hex)
    {
        unsigned long long value = 0;
        parsed = std::from_chars(first, last, value, 16);
        token.Value = static_cast<double>(value);
    }
    else
        parsed = std::from_chars(first, last, token.Value);
    bool tooLarge = token.Kind == TToken::INTEGER ? token.Value > MAX_INTEGER : token.Value > FLT_MAX;
    if (parsed.ec != std::errc() || tooLarge)
        Fail("numeric literal out of range");
    if (IsRealSuffix(At(length)) && !IsIdentifierPart(At(length + 1)) && !hex)
    {
        token.Kind = TToken::REAL;
        ++length;
    }
    Advance(length);
    m_Tokens.push_back(token);
}

void CLexer::ReadPunctuator()
{
    for (const char* punctuator : PUNCTUATORS)
    {
        if (m_Source.compare(m_Position, std::char_traits<char>::length(punctuator), punctuator) == 0)
        {
            TToken token = Start(TToken::PUNCTUATOR);
            token.Text = punctuator;
            Advance(token.Text.size());
            m_Tokens.push_back(token);
            return;
        }
    }
    Fail("unexpected character " + Printable(At(0)));
}

void CLexer::Advance(size_t count)
{
    for (size_t i = 0; i < count && m_Position < m_Source.size(); ++i, ++m_Position)
    {
        if (m_Source[m_Position] == '\n')
        {
            ++m_Line;
            m_Column = 1;
        }
        else
            ++m_Column;
    }
}

void CLexer::Fail(const std::string& message) const
{
    throw CSourceError(m_Line, m_Column, message);
}

TToken CLexer::Start(TToken::TKind kind) const
{
    TToken token;
    token.Kind = kind;
    token.Line = m_Line;
    token.Column = m_Column;
    return token;
}

char CLexer::At(size_t offset) const
{
    return m_Position + offset < m_Source.size() ? m_Source[m_Position + offset] : '\0';
}

} // namespace Orna::Cg
