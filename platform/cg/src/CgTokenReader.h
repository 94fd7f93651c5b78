// CTokenReader: the compiler's cursor over the token list, with the syntax errors of a recursive-descent parser.
#pragma once

#include "CgLexer.h"

#include <string>
#include <vector>

namespace Orna::Cg {

class CTokenReader
{
public:
    explicit CTokenReader(std::vector<TToken> tokens);

    // The token `ahead` places after the current one (the END token past the end).
    const TToken& Peek(size_t ahead = 0) const;
    const TToken& Next();
    // Consumes the current token when its text is `text`.
    bool Accept(const char* text);
    const TToken& Expect(const char* text);
    const TToken& ExpectIdentifier();
    [[noreturn]] void Unexpected() const;

    // Counts one level of nesting for as long as it lives; too many levels stop the compile, so that hostile
    // input cannot exhaust the stack of the recursive parser.
    class CNesting
    {
    public:
        explicit CNesting(CTokenReader& reader);
        ~CNesting();
        CNesting(const CNesting&) = delete;
        CNesting& operator=(const CNesting&) = delete;

    private:
        CTokenReader& m_Reader;
    };

private:
    [[noreturn]] void Expected(const std::string& what) const;

    std::vector<TToken> m_Tokens;
    size_t m_Index = 0;
    int m_Nesting = 0;
};

// The deepest nesting of statements and expressions the compiler accepts.
const int MAX_NESTING = 128;

// The text of a token as messages quote it.
std::string Describe(const TToken& token);
[[noreturn]] void Fail(const TToken& at, const std::string& message);

} // namespace Orna::Cg
