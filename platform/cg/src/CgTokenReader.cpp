/*
 * Moves a cursor through the token list for the parser. Peek looks without consuming, Accept
 * consumes only on a match, and the Expect methods consume or throw a CSourceError placed at the
 * current token. The cursor stays on the last token once it gets there, so reading on at the end
 * is harmless.
 */
#include "CgTokenReader.h"

#include "CgSourceError.h"

namespace Orna::Cg {

CTokenReader::CTokenReader(std::vector<TToken> tokens) : m_Tokens(std::move(tokens))
{
}

const TToken& CTokenReader::Peek(size_t ahead) const
{
    size_t index = m_Index + ahead;
    // back() needs at least one token, so the list must not be empty.
    return index < m_Tokens.size() ? m_Tokens[index] : m_Tokens.back();
}

const TToken& CTokenReader::Next()
{
    const TToken& token = Peek();
    // The last token is returned again and again, not passed.
    if (m_Index + 1 < m_Tokens.size())
        ++m_Index;
    return token;
}

bool CTokenReader::Accept(const char* text)
{
    if (!Peek().Is(text))
        return false;
    Next();
    return true;
}

const TToken& CTokenReader::Expect(const char* text)
{
    if (!Peek().Is(text))
        Expected(std::string("'") + text + "'");
    return Next();
}

const TToken& CTokenReader::ExpectIdentifier()
{
    if (Peek().Kind != TToken::IDENTIFIER)
        Expected("an identifier");
    return Next();
}

void CTokenReader::Unexpected() const
{
    Fail(Peek(), "syntax error: unexpected " + Describe(Peek()));
}

void CTokenReader::Expected(const std::string& what) const
{
    Fail(Peek(), "syntax error: expected " + what + " before " + Describe(Peek()));
}

CTokenReader::CNesting::CNesting(CTokenReader& reader) : m_Reader(reader)
{
    // Thrown before the count goes up: the destructor does not run for an object whose constructor
    // throws, so the count stays balanced.
    if (m_Reader.m_Nesting >= MAX_NESTING)
        Fail(m_Reader.Peek(), "nesting too deep");
    ++m_Reader.m_Nesting;
}

CTokenReader::CNesting::~CNesting()
{
    --m_Reader.m_Nesting;
}

std::string Describe(const TToken& token)
{
    return token.Kind == TToken::END ? "end of file" : "'" + token.Text + "'";
}

void Fail(const TToken& at, const std::string& message)
{
    throw CSourceError(at.File, at.Line, at.Column, message);
}

} // namespace Orna::Cg
