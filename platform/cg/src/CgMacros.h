// CMacros: the macros a program defines, and their expansion as the C preprocessor does it.
//
// Object-like and function-like macros; the arguments of a call replace the parameters after they are expanded
// themselves, except next to # (which makes a string of the argument as written) and ## (which pastes two tokens
// into one); the replacement is scanned again together with the rest of the input, and a macro is never expanded
// again inside its own expansion (each token carries the set of macros it came through). A token a macro's
// definition brings takes the place of the macro's name where the macro was used; the tokens of an argument keep
// their own places, so listings name what the program's author wrote.
//
// Expansion is bounded against hostile input: calls nested in arguments (MAX_MACRO_NESTING) and the tokens all
// replacements of a program make together (MAX_EXPANDED_TOKENS).
#pragma once

#include "CgLexer.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orna::Cg {

class CMacros
{
public:
    // Defines a macro from the tokens of a #define line after "define" (`directive` is that word, for errors);
    // a later definition of a name replaces the earlier one.
    void Define(const TToken& directive, const std::vector<TToken>& line);
    void Undefine(const std::string& name) { m_Macros.erase(name); }
    bool IsDefined(const std::string& name) const { return m_Macros.count(name) != 0; }

    // Appends the expansion of the tokens from `first` to `last` to `output`; the tokens are moved from.
    void Expand(TToken* first, TToken* last, std::vector<TToken>& output);

private:
    struct TMacro
    {
        bool FunctionLike = false;
        size_t Parameters = 0;
        std::vector<TToken> Body;
        // For each token of the body, the parameter it names, or -1.
        std::vector<int> BodyParameters;
        // The member of the hide sets that stands for this definition.
        int Id = 0;
    };

    // A token on its way through expansion, with the set of macros it must not be expanded by.
    struct TMacroToken
    {
        TToken Token;
        int Hidden = 0;
    };
    using TArgument = std::vector<TMacroToken>;

    // What an expansion reads: the replacements put back in front of the input (the last one is read first), then
    // the rest of the input.
    struct TInput
    {
        std::vector<TMacroToken> Pending;
        TToken* Next = nullptr;
        TToken* End = nullptr;

        bool AtEnd() const { return Pending.empty() && Next == End; }
        const TToken* Peek() const;
        TMacroToken Take();
    };

    // Hide sets are kept once each; a set is its index, 0 the empty set.
    class CHideSets
    {
    public:
        CHideSets();
        bool Contains(int set, int macro) const;
        int With(int set, int macro);
        int Union(int first, int second);
        int Intersection(int first, int second);

    private:
        int Intern(std::vector<int> members);

        std::vector<std::vector<int>> m_Sets;
        std::map<std::vector<int>, int> m_Indices;
    };

    size_t ParseParameters(const std::vector<TToken>& line, std::vector<std::string>& parameters) const;
    void CheckBody(const std::string& name, const TMacro& macro) const;

    // Reads one token of `input` into `token`; a macro call is instead replaced, in front of the input, by its
    // expansion, and the result is false.
    bool Next(TInput& input, TMacroToken& token, int depth);
    std::vector<TArgument> CollectArguments(TInput& input, const TToken& name, const TMacro& macro, int& hidden);
    void Replace(TInput& input, const TMacro& macro, const TToken& name, std::vector<TArgument>& arguments, int hidden,
                 int depth);

    class CSubstitution;
    TArgument ExpandArgument(const TArgument& argument, int depth);
    TMacroToken Paste(const TMacroToken& left, const TMacroToken& right, const TToken& name);

    std::unordered_map<std::string, TMacro> m_Macros;
    int m_NextId = 1;
    CHideSets m_HideSets;
    size_t m_Expanded = 0;
};

// The deepest nesting of macro calls inside the arguments of macro calls.
const int MAX_MACRO_NESTING = 64;
// The tokens that the replacements of all macro calls of a program may make together.
const size_t MAX_EXPANDED_TOKENS = 1 << 20;

} // namespace Orna::Cg
