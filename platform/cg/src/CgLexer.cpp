/*
 * Turns source text into a flat list of tokens in one forward pass. Run alternates between
 * skipping layout and reading one token, and picks the reader from the first character. A reader
 * measures a length by looking ahead with At; Add or AddInvalid then fills the token, moves the
 * cursor through Advance and pushes it. A token must be started before the cursor moves, because
 * Start records wherever the cursor stands. The two layout flags are set while skipping and
 * cleared by Push, so they describe the gap before the next token.
 */
#include "CgLexer.h"

#include <cfloat>
#include <charconv>
#include <cstdio>

namespace Orna::Cg {

namespace {

// The largest signed 32-bit integer. A minus sign is a token of its own, so 2147483648 is refused
// even after one.
const double MAX_INTEGER = 2147483647.0;

struct TPunctuator
{
    const char* Text;
    size_t Length;
};

// Longest first, so that the first match is the token.
const TPunctuator PUNCTUATORS[] = {
    {"<<=", 3}, {">>=", 3}, {"==", 2}, {"!=", 2}, {"<=", 2}, {">=", 2}, {"&&", 2}, {"||", 2}, {"++", 2}, {"--", 2},
    {"+=", 2},  {"-=", 2},  {"*=", 2}, {"/=", 2}, {"&=", 2}, {"|=", 2}, {"^=", 2}, {"%=", 2}, {"<<", 2}, {">>", 2},
    {"##", 2},  {"{", 1},   {"}", 1},  {"(", 1},  {")", 1},  {"[", 1},  {"]", 1},  {";", 1},  {",", 1},  {".", 1},
    {":", 1},   {"?", 1},   {"+", 1},  {"-", 1},  {"*", 1},  {"/", 1},  {"%", 1},  {"=", 1},  {"<", 1},  {">", 1},
    {"!", 1},   {"&", 1},   {"|", 1},  {"^", 1},  {"~", 1},  {"#", 1}};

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
    // Bytes from 0x80 up fail this test whether char is signed or not. The cast below keeps a
    // negative char from printing as 0xFFFFFFE9 instead of 0xE9.
    if (c > ' ' && c < 127)
        return std::string("'") + c + "'";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned char>(c));
    return text;
}

} // namespace

std::vector<TToken> CLexer::Tokenize(const std::string& source, int file)
{
    CLexer lexer(source, file);
    // Real programs have a token for every four to six bytes.
    lexer.m_Tokens.reserve(source.size() / 4 + 1);
    lexer.Run();
    // A member of a local object is not moved by a plain return, which would copy the whole list.
    return std::move(lexer.m_Tokens);
}

CLexer::CLexer(const std::string& source, int file) : m_Source(source), m_File(file)
{
}

void CLexer::Run()
{
    // Editors on Windows start a UTF-8 file with a byte-order mark; it is no part of the program and takes no column.
    if (m_Source.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_Position = 3;
    for (;;)
    {
        // Skipping comes before the end test, since trailing space or a comment may use up the
        // source.
        SkipSpaceAndComments();
        if (m_Position >= m_Source.size())
            break;
        char c = At(0);
        if (IsIdentifierStart(c))
            ReadIdentifier();
        else if (IsDigit(c) || (c == '.' && IsDigit(At(1))))
            ReadNumber();
        else if (c == '"')
            ReadString();
        else
            ReadPunctuator();
    }
    Push(Start(TToken::END));
}

void CLexer::SkipSpaceAndComments()
{
    while (m_Position < m_Source.size())
    {
        char c = At(0);
        // A newline inside a block comment or after a backslash never gets here, so neither starts
        // a new line for the preprocessor.
        if (c == '\n')
            m_StartsLine = true;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
            Advance(1);
        else if (c == '\\' && At(1) == '\n')
            Advance(2);
        else if (c == '\\' && At(1) == '\r' && At(2) == '\n')
            Advance(3);
        else if (c == '/' && At(1) == '/')
        {
            // Stops in front of the newline, so that the next round sees it and sets m_StartsLine.
            while (m_Position < m_Source.size() && At(0) != '\n')
                Advance(1);
        }
        else if (c == '/' && At(1) == '*')
            SkipBlockComment();
        else
            break;
        m_SpaceBefore = true;
    }
}

void CLexer::SkipBlockComment()
{
    size_t end = m_Source.find("*/", m_Position + 2);
    if (end == std::string::npos)
        return AddInvalid("unterminated comment", m_Source.size() - m_Position);
    Advance(end + 2 - m_Position);
}

void CLexer::ReadIdentifier()
{
    size_t length = 0;
    while (IsIdentifierPart(At(length)))
        ++length;
    if (length > MAX_TOKEN_LENGTH)
        return AddInvalid("identifier too long", length);
    Add(Start(TToken::IDENTIFIER), length);
}

void CLexer::ReadNumber()
{
    TToken token = Start(TToken::INTEGER);
    size_t length = 0;
    // Without a hex digit after it, the x is left to the suffix test below: "0x;" reads as 0 with
    // the suffix x.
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
        // The e belongs to the number only when digits follow, with or without a sign: "1e-3" is
        // one literal, while "1em" gives 1 and the name em.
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
        return AddInvalid("numeric literal too long", length);
    // std::from_chars takes no "0x" prefix, so the digits are passed without it: "0x1F" parses
    // "1F" to 31.
    const char* first = m_Source.data() + m_Position + (hex ? 2 : 0);
    const char* last = m_Source.data() + m_Position + length;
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
        return AddInvalid("numeric literal out of range", length);
    // A suffix counts only where the word ends: "1f" is one REAL, "1foo" is 1 and then foo. The
    // suffix joins the text after the value has been parsed.
    if (IsRealSuffix(At(length)) && !IsIdentifierPart(At(length + 1)) && !hex)
    {
        token.Kind = TToken::REAL;
        ++length;
    }
    Add(token, length);
}

void CLexer::ReadString()
{
    size_t length = 1;
    // A backslash takes the next character with it, so \" does not close the string, but it never
    // carries the string over a newline.
    while (m_Position + length < m_Source.size() && At(length) != '"' && At(length) != '\n')
        length += At(length) == '\\' && At(length + 1) != '\n' ? 2 : 1;
    if (At(length) != '"')
        return AddInvalid("unterminated string", length);
    if (++length > MAX_STRING_LENGTH)
        return AddInvalid("string too long", length);
    Add(Start(TToken::STRING), length);
}

void CLexer::ReadPunctuator()
{
    const char first = At(0);
    for (const TPunctuator& punctuator : PUNCTUATORS)
    {
        if (punctuator.Text[0] == first && m_Source.compare(m_Position, punctuator.Length, punctuator.Text) == 0)
            return Add(Start(TToken::PUNCTUATOR), punctuator.Length);
    }
    // Takes a single byte, so a UTF-8 character of three bytes outside strings and comments
    // becomes three OTHER tokens.
    Add(Start(TToken::OTHER), 1);
}

void CLexer::Add(TToken token, size_t length)
{
    token.Text.assign(m_Source, m_Position, length);
    Advance(length);
    Push(std::move(token));
}

void CLexer::AddInvalid(const char* message, size_t length)
{
    TToken token = Start(TToken::INVALID);
    token.Text = message;
    Advance(length);
    Push(std::move(token));
}

void CLexer::Push(TToken token)
{
    m_Tokens.push_back(std::move(token));
    m_StartsLine = false;
    m_SpaceBefore = false;
}

void CLexer::Advance(size_t count)
{
    // Stops at the end of the source, so a length that overshoots, as after a backslash that is
    // the last byte of an open string, does no harm.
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

TToken CLexer::Start(TToken::TKind kind) const
{
    TToken token;
    token.Kind = kind;
    token.File = m_File;
    token.Line = m_Line;
    token.Column = m_Column;
    token.StartsLine = m_StartsLine;
    token.SpaceBefore = m_SpaceBefore;
    return token;
}

char CLexer::At(size_t offset) const
{
    // The zero past the end belongs to no character class, which ends the readers' scans without
    // bounds checks of their own.
    return m_Position + offset < m_Source.size() ? m_Source[m_Position + offset] : '\0';
}

std::string Refusal(const TToken& token)
{
    switch (token.Kind)
    {
    case TToken::STRING:
        return "unsupported feature: strings";
    case TToken::OTHER:
        return "unexpected character " + Printable(token.Text[0]);
    default:
        // For an INVALID token the text is already the message that AddInvalid stored.
        return token.Text;
    }
}

} // namespace Orna::Cg
