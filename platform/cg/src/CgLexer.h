// CLexer: cuts the text of one source file into tokens with their line and column (both counted from 1, columns in
// bytes), as the preprocessor reads them.
//
// Comments and white space are dropped; a backslash at the end of a line joins the next line to it. The lexer never
// fails: what cannot be a token of the language (a stray byte, a string, a literal out of range, a comment left
// open) becomes a token of its own kind, which stops the compile only where the program uses it (Refusal), so
// that it may stand in a group an #if leaves out.
#pragma once

#include <cstring>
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
        STRING,  // a string literal, quotes included
        OTHER,   // one byte that starts no token
        INVALID, // a literal, name or comment that is broken or too long; Text is the error it makes
        END
    };

    TKind Kind = END;
    std::string Text;
    // The index of the token's file in the program's source map.
    int File = 0;
    int Line = 1;
    int Column = 1;
    // The value of an INTEGER or REAL literal.
    double Value = 0.0;
    // The first token of a line (lines joined by a backslash are one line), and a token after white space or a
    // comment: what the preprocessor needs of the layout.
    bool StartsLine = false;
    bool SpaceBefore = false;

    bool Is(const char* text) const { return Kind != END && std::strcmp(Text.c_str(), text) == 0; }
};

class CLexer
{
public:
    // The tokens of `source`, marked with `file`; the list always ends with one END token.
    static std::vector<TToken> Tokenize(const std::string& source, int file);

private:
    CLexer(const std::string& source, int file);

    void Run();
    void SkipSpaceAndComments();
    void SkipBlockComment();
    void ReadIdentifier();
    void ReadNumber();
    void ReadString();
    void ReadPunctuator();
    void Add(TToken token, size_t length);
    void AddInvalid(const char* message, size_t length);
    void Push(TToken token);
    void Advance(size_t count);
    TToken Start(TToken::TKind kind) const;
    char At(size_t offset) const;

    const std::string& m_Source;
    int m_File;
    size_t m_Position = 0;
    int m_Line = 1;
    int m_Column = 1;
    bool m_StartsLine = true;
    bool m_SpaceBefore = false;
    std::vector<TToken> m_Tokens;
};

// The error a STRING, OTHER or INVALID token makes where a program or a directive uses it.
std::string Refusal(const TToken& token);

// Longer names and literals only come from broken or hostile input.
const size_t MAX_TOKEN_LENGTH = 256;
const size_t MAX_STRING_LENGTH = 4096;

} // namespace Orna::Cg
