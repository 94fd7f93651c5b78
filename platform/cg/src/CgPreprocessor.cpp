/*
 * Turns the text of a program into one flat list of tokens, with directives carried out and macros
 * expanded. Each file is lexed whole, then walked as directives, runs of text and left-out groups.
 * Text goes through the macros to the shared output, and an included file is processed by
 * recursion, so its tokens land where the directive stood. Macros and open conditionals are shared
 * by the files, which is why a file remembers how many conditionals were open when it began. A
 * failure throws and abandons the run.
 */
#include "CgPreprocessor.h"

#include "CgConditionExpression.h"
#include "CgSourceError.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace Orna::Cg {

namespace {

[[noreturn]] void Fail(const TToken& at, const std::string& message)
{
    throw CSourceError(at.File, at.Line, at.Column, message);
}

// Strings and stray bytes may stand in directives or in macros that are never used, so this is
// asked only of tokens that have reached the output.
bool IsRefused(const TToken& token)
{
    return token.Kind == TToken::STRING || token.Kind == TToken::OTHER || token.Kind == TToken::INVALID;
}

// END counts as a directive so that the loops looking for one stop there without testing the size
// of the token list.
bool StartsDirective(const TToken& token)
{
    return token.Kind == TToken::END || (token.StartsLine && token.Is("#"));
}

bool EndsLine(const TToken& token)
{
    return token.Kind == TToken::END || token.StartsLine;
}

std::string Normal(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().string();
}

// Programs written on Windows name folders with backslashes.
std::string Slashed(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// A byte of a message that would break the listing line is shown as '?'.
std::string Printed(const std::string& text)
{
    std::string printed = text;
    for (char& c : printed)
    {
        if ((c >= 0 && c < ' ') || c == 127)
            c = '?';
    }
    return printed;
}

std::string Quoted(const std::string& text)
{
    return "\"" + Printed(text) + "\"";
}

} // namespace

std::vector<TToken> CPreprocessor::Run(const std::string& file, const std::string& source, const ISourceFiles& files,
                                       CSourceMap& sources)
{
    CPreprocessor preprocessor(files, sources);
    preprocessor.m_Output.reserve(source.size() / 4 + 1);
    int name = sources.Add(file);
    if (source.size() > MAX_SOURCE_SIZE)
        throw CSourceError(name, 1, 1, "the source is larger than " + std::to_string(MAX_SOURCE_SIZE) + " bytes");
    preprocessor.m_SourceSize = source.size();
    TToken end = preprocessor.Process(file, name, source);
    // Process hands the END token back instead of writing it, so those of included files are
    // dropped and the output gets just one.
    preprocessor.m_Output.push_back(end);
    return std::move(preprocessor.m_Output);
}

CPreprocessor::CPreprocessor(const ISourceFiles& files, CSourceMap& sources) : m_Files(files), m_Sources(sources)
{
}

// Reads a whole file; returns its END token, where the program ends when the file is the program's own.
TToken CPreprocessor::Process(const std::string& path, int name, const std::string& source)
{
    TFile file;
    file.Path = path;
    file.Tokens = CLexer::Tokenize(source, name);
    file.Name = name;
    file.Conditionals = m_Conditionals.size();
    m_Including.push_back(Normal(path));
    while (file.Tokens[file.Next].Kind != TToken::END)
    {
        if (StartsDirective(file.Tokens[file.Next]))
            Directive(file);
        else if (Active())
            Text(file);
        else
            SkipGroup(file);
    }
    // A file must close the conditionals it opened; those of the file including it are below this
    // count and stay open.
    if (m_Conditionals.size() > file.Conditionals)
        Fail(m_Conditionals.back().Directive, "#" + m_Conditionals.back().Directive.Text + " without #endif");
    m_Including.pop_back();
    return Mapped(file, file.Tokens[file.Next]);
}

// The lines up to the next directive, with their macros expanded.
void CPreprocessor::Text(TFile& file)
{
    size_t end = file.Next;
    // Tokens get their #line places before expansion moves them to the output, where the shift of
    // their file is no longer known. A macro call cannot take arguments from beyond the next
    // directive, as the range ends there.
    for (; !StartsDirective(file.Tokens[end]); ++end)
        Map(file, file.Tokens[end]);
    size_t from = m_Output.size();
    m_Macros.Expand(&file.Tokens[file.Next], &file.Tokens[end], m_Output);
    file.Next = end;
    CheckOutput(from);
}

void CPreprocessor::SkipGroup(TFile& file)
{
    while (!StartsDirective(file.Tokens[file.Next]))
        ++file.Next;
}

void CPreprocessor::Directive(TFile& file)
{
    ++file.Next;
    if (EndsLine(file.Tokens[file.Next]))
        return;
    const TToken directive = Mapped(file, file.Tokens[file.Next++]);
    std::vector<TToken> line;
    for (; !EndsLine(file.Tokens[file.Next]); ++file.Next)
        line.push_back(Mapped(file, file.Tokens[file.Next]));
    // The line as lexed, without the #line shift; with nothing after the directive's name, it is
    // the name's own line.
    const int lastLine = file.Tokens[file.Next - 1].Line;
    const std::string name = directive.Kind == TToken::IDENTIFIER ? directive.Text : "";
    // Conditionals are handled even in a left-out group, or an inner #endif would be taken for the
    // end of the outer one.
    if (name == "if" || name == "ifdef" || name == "ifndef" || name == "elif" || name == "else" || name == "endif")
        return Conditional(file, directive, line);
    if (!Active())
        return;
    if (name == "define")
        m_Macros.Define(directive, line);
    else if (name == "undef")
    {
        if (line.empty() || line[0].Kind != TToken::IDENTIFIER)
            Fail(line.empty() ? directive : line[0], "#undef needs a macro name");
        m_Macros.Undefine(line[0].Text);
    }
    else if (name == "include")
        Include(file, directive, line);
    else if (name == "line")
        Line(file, directive, line, lastLine);
    else if (name == "error")
        Error(directive, line);
    else if (name == "pragma")
    {
        if (!line.empty() && line[0].Is("once"))
            m_Once.insert(Normal(file.Path));
    }
    else if (directive.Kind == TToken::OTHER || directive.Kind == TToken::INVALID)
        Fail(directive, Refusal(directive));
    else
        Fail(directive, "unknown directive '#" + directive.Text + "'");
}

void CPreprocessor::Conditional(TFile& file, const TToken& directive, const std::vector<TToken>& line)
{
    const std::string& name = directive.Text;
    if (name == "if")
        return If(directive, Active() && Condition(directive, line));
    if (name == "ifdef" || name == "ifndef")
    {
        if (!Active())
            return If(directive, false);
        if (line.empty() || line[0].Kind != TToken::IDENTIFIER)
            Fail(line.empty() ? directive : line[0], "#" + name + " needs a macro name");
        return If(directive, m_Macros.IsDefined(line[0].Text) == (name == "ifdef"));
    }
    // Compared with the count at the start of the file, so an included file cannot continue or
    // close a conditional of its includer.
    if (m_Conditionals.size() <= file.Conditionals)
        Fail(directive, "#" + name + " without #if");
    TConditional& conditional = m_Conditionals.back();
    if (name == "endif")
        return m_Conditionals.pop_back();
    if (conditional.Else)
        Fail(directive, "#" + name + " after #else");
    conditional.Else = name == "else";
    // The first group whose condition holds sets Done. After #if 0, an #elif 1 becomes active and
    // a following #else does not; once Done is set, later #elif conditions are not even evaluated.
    conditional.Active = !conditional.Done && (conditional.Else || Condition(directive, line));
    conditional.Done = conditional.Done || conditional.Active;
}

void CPreprocessor::If(const TToken& directive, bool condition)
{
    if (m_Conditionals.size() >= MAX_CONDITIONAL_NESTING)
        Fail(directive,
             "conditionals nested too deeply (more than " + std::to_string(MAX_CONDITIONAL_NESTING) + " levels)");
    bool enclosing = Active();
    // Inside a left-out group Done starts as true, which keeps the later #elif and #else groups
    // out too. Elsewhere #if 0 gives Active false and Done false, so a later group may still be
    // taken.
    m_Conditionals.push_back({directive, enclosing && condition, !enclosing || condition, false});
}

// `defined NAME` and `defined(NAME)` become 1 or 0 before the macros of the line are expanded.
bool CPreprocessor::Condition(const TToken& directive, std::vector<TToken> line)
{
    std::vector<TToken> replaced;
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i].Kind != TToken::IDENTIFIER || line[i].Text != "defined")
        {
            replaced.push_back(std::move(line[i]));
            continue;
        }
        TToken value = line[i];
        bool parenthesised = i + 1 < line.size() && line[i + 1].Is("(");
        // Moves to the name: for defined(X) from index 0 to 2, and the test below steps on to the
        // ) at 3.
        i += parenthesised ? 2 : 1;
        if (i >= line.size() || line[i].Kind != TToken::IDENTIFIER)
            Fail(i < line.size() ? line[i] : value, "'defined' needs a macro name");
        bool defined = m_Macros.IsDefined(line[i].Text);
        if (parenthesised && (++i >= line.size() || !line[i].Is(")")))
            Fail(i < line.size() ? line[i] : value,
                 "syntax error in #" + directive.Text + ": expected ')' after '" + line[i - 1].Text + "'");
        value.Kind = TToken::INTEGER;
        value.Text = defined ? "1" : "0";
        value.Value = defined ? 1 : 0;
        replaced.push_back(std::move(value));
    }
    return CConditionExpression::Evaluate(Expanded(std::move(replaced)), directive) != 0;
}

// Takes its own copy because expansion moves from the tokens. The result is not checked as program
// text, so strings survive for #include and #line.
std::vector<TToken> CPreprocessor::Expanded(std::vector<TToken> line)
{
    std::vector<TToken> expanded;
    m_Macros.Expand(line.data(), line.data() + line.size(), expanded);
    return expanded;
}

void CPreprocessor::Include(TFile& file, const TToken& directive, const std::vector<TToken>& line)
{
    // A name in quotes or a < is taken as it stands; anything else is expanded first, so a macro
    // may supply the file name.
    bool written = !line.empty() && (line[0].Kind == TToken::STRING || line[0].Is("<"));
    const std::vector<TToken> tokens = written ? line : Expanded(line);
    if (tokens.empty())
        Fail(directive, "#include needs a file name in quotes");
    const TToken& at = tokens[0];
    if (at.Is("<"))
        Fail(at, "#include <file> is not supported: name the file in quotes");
    if (at.Kind == TToken::OTHER || at.Kind == TToken::INVALID)
        Fail(at, Refusal(at));
    if (at.Kind != TToken::STRING || at.Text.size() < 3)
        Fail(at, "#include needs a file name in quotes");
    const std::string name = at.Text.substr(1, at.Text.size() - 2);
    if (name.find('\0') != std::string::npos)
        Fail(at, "#include needs a file name in quotes");
    // From shaders/main.cg, the name ..\lib\a.cg gives shaders/../lib/a.cg and then lib/a.cg, with
    // the platform's separators. An absolute name replaces the folder.
    const std::string path = Normal((std::filesystem::path(file.Path).parent_path() / Slashed(name)).string());
    if (m_Once.count(path))
        return;
    CheckIncluded(at, name, path);
    ++m_Included;
    std::string source;
    if (!m_Files.Read(path, source))
        Fail(at, "#include " + Quoted(name) + ": the file '" + Printed(path) + "' cannot be read");
    if (source.size() > MAX_SOURCE_SIZE)
        Fail(at, "#include " + Quoted(name) + ": the file '" + Printed(path) + "' is larger than " +
                     std::to_string(MAX_SOURCE_SIZE) + " bytes");
    m_SourceSize += source.size();
    if (m_SourceSize > MAX_PROGRAM_SOURCE)
        Fail(at, "#include " + Quoted(name) + ": the files of the program hold more than " +
                     std::to_string(MAX_PROGRAM_SOURCE) + " bytes");
    // The returned END is dropped. Macros defined by the included file stay defined for the rest
    // of this one.
    Process(path, m_Sources.Add(path), source);
}

void CPreprocessor::CheckIncluded(const TToken& at, const std::string& written, const std::string& path) const
{
    auto including = std::find(m_Including.begin(), m_Including.end(), path);
    if (including != m_Including.end())
    {
        std::string cycle;
        for (; including != m_Including.end(); ++including)
            cycle += *including + " -> ";
        Fail(at, "#include " + Quoted(written) + " makes a cycle: " + cycle + path);
    }
    if (m_Including.size() >= MAX_INCLUDE_DEPTH)
        Fail(at, "#include nested too deeply (more than " + std::to_string(MAX_INCLUDE_DEPTH) + " files)");
    if (m_Included >= MAX_INCLUDED_FILES)
        Fail(at, "too many #include (more than " + std::to_string(MAX_INCLUDED_FILES) + " files)");
}

// `lastLine` is the line the directive ends on in the file, before #line changes it.
void CPreprocessor::Line(TFile& file, const TToken& directive, const std::vector<TToken>& line, int lastLine)
{
    const std::vector<TToken> tokens = Expanded(line);
    if (tokens.empty() || tokens[0].Kind != TToken::INTEGER || tokens[0].Value < 1)
        Fail(tokens.empty() ? directive : tokens[0], "#line needs a line number from 1 to 2147483647");
    if (tokens.size() > 2 || (tokens.size() == 2 && tokens[1].Kind != TToken::STRING))
        Fail(tokens[1], "#line takes a file name in quotes after the line number");
    file.LineShift = static_cast<std::int64_t>(tokens[0].Value) - (static_cast<std::int64_t>(lastLine) + 1);
    // Only the name for messages changes; file.Path stays, so later #include lines are still
    // resolved from the real folder.
    if (tokens.size() == 2)
        file.Name = m_Sources.Add(Printed(tokens[1].Text.substr(1, tokens[1].Text.size() - 2)));
}

// The message is built from the tokens as written, without expanding macros; a space is put where
// one was, and always after #error.
void CPreprocessor::Error(const TToken& directive, const std::vector<TToken>& line) const
{
    std::string message = "#error";
    for (const TToken& token : line)
    {
        if (token.Kind == TToken::INVALID)
            Fail(token, Refusal(token));
        message += (token.SpaceBefore || &token == &line.front() ? " " : "") + Printed(token.Text);
    }
    Fail(directive, message);
}

void CPreprocessor::Map(const TFile& file, TToken& token) const
{
    token.File = file.Name;
    token.Line = static_cast<int>(std::min<std::int64_t>(INT_MAX, token.Line + file.LineShift));
}

TToken CPreprocessor::Mapped(const TFile& file, const TToken& token) const
{
    TToken mapped = token;
    Map(file, mapped);
    return mapped;
}

// Refuses what the lexer could not make a token of, where it reaches the program, and a program too long.
void CPreprocessor::CheckOutput(size_t from) const
{
    for (size_t i = from; i < m_Output.size(); ++i)
    {
        if (IsRefused(m_Output[i]))
            Fail(m_Output[i], Refusal(m_Output[i]));
    }
    if (m_Output.size() > MAX_PROGRAM_TOKENS)
        Fail(m_Output[MAX_PROGRAM_TOKENS],
             "the program has more than " + std::to_string(MAX_PROGRAM_TOKENS) + " tokens");
}

} // namespace Orna::Cg
