// CLexer: cuts Cg source text into tokens with their line and column (both counted from 1, columns in bytes).
//
// Comments and white space are dropped. Anything the language subset has no token for (preprocessor lines,
// strings, other bytes) stops the compile with a CSourceError at its position; so does a comment left open.
#pragma once

#include <string>
#include <vector>

namespace Orna::Cg {

struct TToken
{
    enum TKind
    {
        IDENTIFIER,
        INTEGER,
        REAL,
        PUNCTUATOR,
        END
    };

    TKind Kind = END;
    std::string Text;
    int Line = 1;
    int Column = 1;
    // The value of an INTEGER or REAL literal.
    double Value = 0.0;

    bool Is(const char* text) const { return Kind != END && Text == text; }
};

class CLexer
{
public:
    // The token list always ends with one END token.
    static std::vector<TToken> Tokenize(const std::string& source);

private:
    explicit CLexer(const std::string& source);

    void Run();
    void SkipSpaceAndComments();
    void SkipBlockComment();
    void ReadIdentifier();
    void ReadNumber();
    void ReadPunctuator();
    void Advance(size_t count);
    [[noreturn]] void Fail(const std::string& message) const;
    TToken Start(TToken::TKind kind) const;
    char At(size_t offset) const;

    const std::string& m_Source;
    size_t m_Position = 0;
    int m_Line = 1;
    int m_Column = 1;
    std::vector<TToken> m_Tokens;
};

} // namespace Orna::Cg
