// CPreprocessor: runs the directives of a program and expands its macros, giving the tokens the translator reads.
//
// The directives: #define and #undef (CMacros), #if, #ifdef, #ifndef, #elif, #else and #endif with defined() and
// integer expressions (CConditionExpression), #include "file" (relative to the folder of the including file,
// through ISourceFiles), #line, #error, and #pragma, which is ignored except for "#pragma once". A directive is a
// line whose first token is #. Groups that a conditional leaves out are only searched for the conditionals that
// end them, so they may hold anything but an open comment.
//
// Every token keeps the file, line and column it was written at, through #include and #line (and, for the tokens
// a macro brings, where the macro was used); the file names are in the source map. Stray bytes, strings and broken
// literals are refused where they reach the program or a directive. Hostile input is bounded: the size of each
// file (MAX_SOURCE_SIZE), the depth and number of included files, the nesting of conditionals and the tokens of
// the program and the bytes of all its files, besides the bounds of macro expansion.
#pragma once

#include "CgLexer.h"
#include "CgMacros.h"
#include "CgSourceFiles.h"
#include "CgSourceMap.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Orna::Cg {

class CPreprocessor
{
public:
    // The tokens of the program in the file `file` whose text is `source`, ending with one END token. Throws
    // CSourceError.
    static std::vector<TToken> Run(const std::string& file, const std::string& source, const ISourceFiles& files,
                                   CSourceMap& sources);

private:
    // A file being read, with what #line made of its names and line numbers.
    struct TFile
    {
        std::string Path;
        std::vector<TToken> Tokens;
        size_t Next = 0;
        int Name = 0;
        std::int64_t LineShift = 0;
        // The conditionals that were open when the file started.
        size_t Conditionals = 0;
    };

    struct TConditional
    {
        TToken Directive;
        bool Active = false;
        // Whether no later group of the conditional may be taken: one was, or the enclosing group is left out.
        bool Done = false;
        bool Else = false;
    };

    CPreprocessor(const ISourceFiles& files, CSourceMap& sources);

    TToken Process(const std::string& path, int name, const std::string& source);
    void Text(TFile& file);
    void SkipGroup(TFile& file);
    void Directive(TFile& file);
    void Conditional(TFile& file, const TToken& directive, const std::vector<TToken>& line);
    void Include(TFile& file, const TToken& directive, const std::vector<TToken>& line);
    void Line(TFile& file, const TToken& directive, const std::vector<TToken>& line, int lastLine);
    [[noreturn]] void Error(const TToken& directive, const std::vector<TToken>& line) const;

    void If(const TToken& directive, bool condition);
    bool Condition(const TToken& directive, std::vector<TToken> line);
    std::vector<TToken> Expanded(std::vector<TToken> line);
    void CheckIncluded(const TToken& at, const std::string& written, const std::string& path) const;
    // Gives a token of the file the name and line that #line made of its place.
    void Map(const TFile& file, TToken& token) const;
    TToken Mapped(const TFile& file, const TToken& token) const;
    bool Active() const { return m_Conditionals.empty() || m_Conditionals.back().Active; }
    void CheckOutput(size_t from) const;

    const ISourceFiles& m_Files;
    CSourceMap& m_Sources;
    CMacros m_Macros;
    std::vector<TConditional> m_Conditionals;
    // The files being read, the outermost first.
    std::vector<std::string> m_Including;
    std::set<std::string> m_Once;
    int m_Included = 0;
    size_t m_SourceSize = 0;
    std::vector<TToken> m_Output;
};

// The deepest nesting of included files, how many files one program may include and how many bytes its files may
// hold together (each included file counted each time).
const size_t MAX_INCLUDE_DEPTH = 32;
const int MAX_INCLUDED_FILES = 256;
const size_t MAX_PROGRAM_SOURCE = 4 * MAX_SOURCE_SIZE;
// The deepest nesting of conditionals (#if ... #endif).
const size_t MAX_CONDITIONAL_NESTING = 64;
// The most tokens a program may have after preprocessing.
const size_t MAX_PROGRAM_TOKENS = 1 << 20;

} // namespace Orna::Cg
