/*
 * Stores macro definitions and expands their uses in a stream of tokens. Next takes one token from
 * the input and either passes it on or replaces a macro call, pushing the replacement back onto
 * the input to be scanned again. CSubstitution builds the replacement and calls back into CMacros
 * to expand arguments and paste tokens. Tokens in expansion carry the number of a hide set, the
 * macros that may no longer expand them, which is what ends recursive definitions. Errors leave as
 * CSourceError exceptions.
 */
#include "CgMacros.h"

#include "CgSourceError.h"

#include <algorithm>
#include <iterator>

namespace Orna::Cg {

namespace {

[[noreturn]] void Fail(const TToken& at, const std::string& message)
{
    // Callers index and dereference right after their checks, relying on this never to return.
    throw CSourceError(at.File, at.Line, at.Column, message);
}

// A token of a definition where the macro is used: at the place of the macro's name.
TToken Placed(const TToken& token, const TToken& name)
{
    TToken placed = token;
    placed.File = name.File;
    placed.Line = name.Line;
    placed.Column = name.Column;
    // Otherwise a body token could pass for the first token of a source line.
    placed.StartsLine = false;
    return placed;
}

} // namespace

// The replacement of one macro call: the definition's tokens with the arguments in place of the parameters, # and
// ## applied.
class CMacros::CSubstitution
{
public:
    // Holds references to the macro, the name and the arguments, so it must not outlive the call
    // being replaced; Replace uses it as a temporary.
    CSubstitution(CMacros& macros, const TMacro& macro, const TToken& name, const std::vector<TArgument>& arguments,
                  int depth)
        : m_Macros(macros), m_Macro(macro), m_Name(name), m_Arguments(arguments), m_Expanded(arguments.size()),
          m_IsExpanded(arguments.size(), false), m_Depth(depth)
    {
    }

    TArgument Run()
    {
        const std::vector<TToken>& body = m_Macro.Body;
        // Tells whether the operand left of a coming ## produced nothing. m_Result.back() would
        // then be an unrelated earlier token, or not exist.
        bool leftEmpty = false;
        for (size_t i = 0; i < body.size();)
        {
            // Only a ## of the definition is an operator; one that arrives inside an argument is
            // copied as a plain token. CheckBody keeps it from either end, so there are operands
            // on both sides.
            if (body[i].Is("##"))
            {
                TArgument right;
                i += 1 + Operand(i + 1, right);
                // leftEmpty stays as it was: in "a ## x ## b" with x empty, the second ## still
                // joins a and b.
                if (right.empty())
                    continue;
                if (leftEmpty)
                    Append(right);
                else
                {
                    // Only the two tokens next to the ## are joined: with the arguments "a b" and
                    // "c d" the result is a, bc, d.
                    m_Result.back() = m_Macros.Paste(m_Result.back(), right.front(), m_Name);
                    right.erase(right.begin());
                    Append(right);
                }
                leftEmpty = false;
                continue;
            }
            TArgument operand;
            i += Operand(i, operand);
            leftEmpty = operand.empty();
            Append(operand);
        }
        return std::move(m_Result);
    }

private:
    // The tokens the body token at `index` stands for; returns how many body tokens it took.
    size_t Operand(size_t index, TArgument& operand)
    {
        const std::vector<TToken>& body = m_Macro.Body;
        const TToken& token = body[index];
        if (m_Macro.FunctionLike && token.Is("#"))
        {
            // CheckBody has made sure that a parameter follows the #, so the index is in range and
            // not -1. The argument is quoted as written, without expansion.
            operand.push_back({Stringized(m_Arguments[static_cast<size_t>(m_Macro.BodyParameters[index + 1])]), 0});
            return 2;
        }
        int parameter = m_Macro.BodyParameters[index];
        if (parameter < 0)
        {
            operand.push_back({Placed(token, m_Name), 0});
            return 1;
        }
        // An operand of ## is used unexpanded: with "a ## b" and the arguments X and 1 the result
        // is X1, even when X is itself a macro.
        bool pasted = (index > 0 && body[index - 1].Is("##")) || (index + 1 < body.size() && body[index + 1].Is("##"));
        operand = pasted ? m_Arguments[static_cast<size_t>(parameter)] : Expanded(static_cast<size_t>(parameter));
        return 1;
    }

    const TArgument& Expanded(size_t parameter)
    {
        // Each argument is expanded at most once, on its first plain use, however often the body
        // repeats the parameter. Both vectors have their final size from the start, so the
        // returned reference stays valid.
        if (!m_IsExpanded[parameter])
        {
            m_Expanded[parameter] = m_Macros.ExpandArgument(m_Arguments[parameter], m_Depth + 1);
            m_IsExpanded[parameter] = true;
        }
        return m_Expanded[parameter];
    }

    // The argument as written, in quotes, with one space where the source had space between tokens.
    TToken Stringized(const TArgument& argument) const
    {
        TToken string = Placed(m_Name, m_Name);
        string.Kind = TToken::STRING;
        string.Text = "\"";
        for (const TMacroToken& token : argument)
        {
            // The text of an INVALID token is an error message, not source, so it must not end up
            // in the string.
            if (token.Token.Kind == TToken::INVALID)
                Fail(token.Token, Refusal(token.Token));
            // Space before the first token is dropped, and any run of space counts once: "( a   +
            // b )" becomes "a + b" in quotes.
            if (token.Token.SpaceBefore && &token != &argument.front())
                string.Text += ' ';
            for (char c : token.Token.Text)
            {
                // Quotes and backslashes of an inner string are escaped so that they do not end or
                // alter the new one.
                if (token.Token.Kind == TToken::STRING && (c == '"' || c == '\\'))
                    string.Text += '\\';
                string.Text += c;
            }
            // Tested after each token, so a long argument stops early. Equality fails too, since
            // the closing quote still has to fit.
            if (string.Text.size() >= MAX_STRING_LENGTH)
                Fail(m_Name, "string too long");
        }
        string.Text += '"';
        return string;
    }

    void Append(const TArgument& tokens) { m_Result.insert(m_Result.end(), tokens.begin(), tokens.end()); }

    CMacros& m_Macros;
    const TMacro& m_Macro;
    const TToken& m_Name;
    const std::vector<TArgument>& m_Arguments;
    std::vector<TArgument> m_Expanded;
    std::vector<bool> m_IsExpanded;
    int m_Depth;
    TArgument m_Result;
};

void CMacros::Define(const TToken& directive, const std::vector<TToken>& line)
{
    if (line.empty() || line[0].Kind != TToken::IDENTIFIER)
        Fail(line.empty() ? directive : line[0], "#define needs a macro name");
    const std::string& name = line[0].Text;
    if (name == "defined")
        Fail(line[0], "'defined' cannot be the name of a macro");
    TMacro macro;
    std::vector<std::string> parameters;
    size_t bodyStart = 1;
    // The parenthesis must touch the name: "F(x)" takes a parameter, while "F (x)" defines a plain
    // macro whose body is "(x)".
    if (line.size() > 1 && line[1].Is("(") && !line[1].SpaceBefore)
    {
        macro.FunctionLike = true;
        bodyStart = ParseParameters(line, parameters);
    }
    macro.Parameters = parameters.size();
    macro.Body.assign(line.begin() + static_cast<std::ptrdiff_t>(bodyStart), line.end());
    // BodyParameters runs parallel to Body: for the parameters a and b, the body "a + b" gives 0,
    // -1, 1.
    std::unordered_map<std::string, int> indices;
    for (size_t i = 0; i < parameters.size(); ++i)
        indices.emplace(parameters[i], static_cast<int>(i));
    for (const TToken& token : macro.Body)
    {
        auto found = token.Kind == TToken::IDENTIFIER ? indices.find(token.Text) : indices.end();
        macro.BodyParameters.push_back(found == indices.end() ? -1 : found->second);
    }
    // Reads BodyParameters, so it runs after they are filled; it runs before the store, so a
    // refused definition leaves the table as it was.
    CheckBody(name, macro);
    // A redefinition gets a new id too, so hide sets that name the old definition do not hide the
    // new one.
    macro.Id = m_NextId++;
    m_Macros[name] = std::move(macro);
}

// Reads "(a, b)" after the name of a function-like macro; returns the index of the first token of the body.
size_t CMacros::ParseParameters(const std::vector<TToken>& line, std::vector<std::string>& parameters) const
{
    // Skips the name and the "(". When the line runs out, errors are placed at its last token.
    size_t index = 2;
    auto at = [&]() -> const TToken& { return index < line.size() ? line[index] : line.back(); };
    auto fail = [&]() { Fail(at(), "syntax error in the parameters of the macro '" + line[0].Text + "'"); };
    if (index < line.size() && line[index].Is(")"))
        return index + 1;
    for (;;)
    {
        if (index >= line.size() || line[index].Kind != TToken::IDENTIFIER)
            fail();
        if (std::find(parameters.begin(), parameters.end(), line[index].Text) != parameters.end())
            Fail(line[index], "the macro '" + line[0].Text + "' has two parameters '" + line[index].Text + "'");
        parameters.push_back(line[index++].Text);
        if (index < line.size() && line[index].Is(")"))
            return index + 1;
        if (index >= line.size() || !line[index].Is(","))
            fail();
        ++index;
    }
}

void CMacros::CheckBody(const std::string& name, const TMacro& macro) const
{
    const std::vector<TToken>& body = macro.Body;
    if (!body.empty() && (body.front().Is("##") || body.back().Is("##")))
        Fail(body.front().Is("##") ? body.front() : body.back(),
             "'##' cannot be at either end of the definition of '" + name + "'");
    // In a macro without parameters a # is an ordinary token, so the rule covers function-like
    // ones only.
    for (size_t i = 0; i < body.size() && macro.FunctionLike; ++i)
    {
        if (body[i].Is("#") && (i + 1 == body.size() || macro.BodyParameters[i + 1] < 0))
            Fail(body[i], "'#' must be followed by a parameter of '" + name + "'");
    }
}

// Moves the tokens out of the range, so the caller must not read them afterwards. A call has to
// close within the range, because its arguments are read from nowhere else.
void CMacros::Expand(TToken* first, TToken* last, std::vector<TToken>& output)
{
    if (m_Macros.empty())
    {
        output.insert(output.end(), std::make_move_iterator(first), std::make_move_iterator(last));
        return;
    }
    TInput input;
    input.Next = first;
    input.End = last;
    TMacroToken token;
    while (!input.AtEnd())
    {
        // Most tokens are no macro's name: they go straight through.
        if (input.Pending.empty() && (input.Next->Kind != TToken::IDENTIFIER || !IsDefined(input.Next->Text)))
            output.push_back(std::move(*input.Next++));
        else if (Next(input, token, 0))
            output.push_back(std::move(token.Token));
    }
}

// Returns true when `token` is final, and false when it was a call whose replacement now waits in
// the input. The input must not be at its end.
bool CMacros::Next(TInput& input, TMacroToken& token, int depth)
{
    token = input.Take();
    if (token.Token.Kind != TToken::IDENTIFIER)
        return true;
    auto found = m_Macros.find(token.Token.Text);
    // With A defined as "A + 1", the inner A carries A's id after the first replacement and passes
    // through here unchanged.
    if (found == m_Macros.end() || m_HideSets.Contains(token.Hidden, found->second.Id))
        return true;
    const TMacro& macro = found->second;
    std::vector<TArgument> arguments;
    int hidden = token.Hidden;
    if (macro.FunctionLike)
    {
        const TToken* next = input.Peek();
        // The name of a function-like macro without a "(" after it is not a call and stays as it
        // is.
        if (!next || !next->Is("("))
            return true;
        // Depth grows by one for each argument expanded inside another, so this bounds the
        // recursion of Next, Replace and ExpandArgument.
        if (depth >= MAX_MACRO_NESTING)
            Fail(token.Token,
                 "macro calls nested too deeply (more than " + std::to_string(MAX_MACRO_NESTING) + " levels)");
        int closing = 0;
        arguments = CollectArguments(input, token.Token, macro, closing);
        // A call may begin inside one replacement and close outside it, so only macros that hide
        // both its name and its ")" stay hidden. With the sets {1, 2} and {1} and the macro id 3,
        // the result is {1, 3}.
        hidden = m_HideSets.Intersection(hidden, closing);
    }
    Replace(input, macro, token.Token, arguments, m_HideSets.With(hidden, macro.Id), depth);
    return false;
}

// Reads "(...)" after the name of a function-like macro, split at the commas outside inner parentheses; `hidden`
// receives the hide set of the closing parenthesis.
std::vector<CMacros::TArgument> CMacros::CollectArguments(TInput& input, const TToken& name, const TMacro& macro,
                                                          int& hidden)
{
    input.Take();
    // Starts with one argument, so "F()" gives one empty argument. That is right for a macro of
    // one parameter and is removed below for a macro of none.
    std::vector<TArgument> arguments(1);
    int open = 0;
    for (;;)
    {
        if (input.AtEnd())
            Fail(name, "the call of the macro '" + name.Text + "' has no ')'");
        TMacroToken token = input.Take();
        if (token.Token.Is(")") && open == 0)
        {
            hidden = token.Hidden;
            break;
        }
        if (token.Token.Is(",") && open == 0)
        {
            arguments.emplace_back();
            continue;
        }
        // Counts inner parentheses so that their commas do not split: "F((a, b), c)" has two
        // arguments.
        open += token.Token.Is("(") ? 1 : token.Token.Is(")") ? -1 : 0;
        arguments.back().push_back(std::move(token));
    }
    if (macro.Parameters == 0 && arguments.size() == 1 && arguments[0].empty())
        arguments.clear();
    if (arguments.size() != macro.Parameters)
        Fail(name, "the macro '" + name.Text + "' takes " + std::to_string(macro.Parameters) +
                       (macro.Parameters == 1 ? " argument, not " : " arguments, not ") +
                       std::to_string(arguments.size()));
    return arguments;
}

void CMacros::Replace(TInput& input, const TMacro& macro, const TToken& name, std::vector<TArgument>& arguments,
                      int hidden, int depth)
{
    TArgument replacement = CSubstitution(*this, macro, name, arguments, depth).Run();
    // A running total that includes replacements made inside arguments. It stops definitions that
    // double their output at each step before memory runs out.
    m_Expanded += replacement.size();
    if (m_Expanded > MAX_EXPANDED_TOKENS)
        Fail(name, "macro expansion makes more than " + std::to_string(MAX_EXPANDED_TOKENS) + " tokens");
    if (!replacement.empty())
        replacement.front().Token.SpaceBefore = name.SpaceBefore;
    // Pending is a stack whose next token is at the back, so the replacement goes on in reverse.
    // Tokens from arguments keep their own hidden macros and gain those of this call.
    for (auto token = replacement.rbegin(); token != replacement.rend(); ++token)
    {
        token->Hidden = m_HideSets.Union(token->Hidden, hidden);
        input.Pending.push_back(std::move(*token));
    }
}

CMacros::TArgument CMacros::ExpandArgument(const TArgument& argument, int depth)
{
    TInput input;
    // The argument gets an input of its own, so a macro name at its end cannot take a "(" from the
    // text after the call. It is copied, as # and ## may still need it unexpanded.
    input.Pending.assign(argument.rbegin(), argument.rend());
    TArgument expanded;
    TMacroToken token;
    while (!input.AtEnd())
    {
        if (Next(input, token, depth))
            expanded.push_back(std::move(token));
    }
    return expanded;
}

CMacros::TMacroToken CMacros::Paste(const TMacroToken& left, const TMacroToken& right, const TToken& name)
{
    for (const TMacroToken* side : {&left, &right})
    {
        if (side->Token.Kind == TToken::INVALID)
            Fail(side->Token, Refusal(side->Token));
    }
    std::vector<TToken> pasted = CLexer::Tokenize(left.Token.Text + right.Token.Text, left.Token.File);
    // A good paste gives one token and END: "+" and "+" make "++". "a" and "+" give three tokens,
    // and "/" with "/" starts a comment and gives only END, so both fail.
    if (pasted.size() != 2 || pasted[0].Kind == TToken::INVALID)
        Fail(name, "pasting '" + left.Token.Text + "' and '" + right.Token.Text + "' does not give a token");
    TMacroToken result = left;
    result.Token.Kind = pasted[0].Kind;
    result.Token.Text = std::move(pasted[0].Text);
    result.Token.Value = pasted[0].Value;
    // The new token is hidden only from macros that hide both halves.
    result.Hidden = m_HideSets.Intersection(left.Hidden, right.Hidden);
    return result;
}

const TToken* CMacros::TInput::Peek() const
{
    // Tokens pushed back come before the rest of the source range.
    if (!Pending.empty())
        return &Pending.back().Token;
    return Next != End ? Next : nullptr;
}

CMacros::TMacroToken CMacros::TInput::Take()
{
    if (Pending.empty())
        return {std::move(*Next++), 0};
    TMacroToken token = std::move(Pending.back());
    Pending.pop_back();
    return token;
}

CMacros::CHideSets::CHideSets()
{
    // Makes the empty set number 0, which the shortcuts in Union and Intersection and all new
    // tokens rely on.
    Intern({});
}

bool CMacros::CHideSets::Contains(int set, int macro) const
{
    const std::vector<int>& members = m_Sets[static_cast<size_t>(set)];
    return std::binary_search(members.begin(), members.end(), macro);
}

int CMacros::CHideSets::With(int set, int macro)
{
    if (Contains(set, macro))
        return set;
    std::vector<int> members = m_Sets[static_cast<size_t>(set)];
    // Keeps the members sorted, as the binary search and the set algorithms require.
    members.insert(std::upper_bound(members.begin(), members.end(), macro), macro);
    return Intern(std::move(members));
}

int CMacros::CHideSets::Union(int first, int second)
{
    if (first == second || second == 0)
        return first;
    if (first == 0)
        return second;
    // These references are used up before Intern runs, which may grow m_Sets and move its
    // elements.
    const std::vector<int>& a = m_Sets[static_cast<size_t>(first)];
    const std::vector<int>& b = m_Sets[static_cast<size_t>(second)];
    std::vector<int> members;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(members));
    return Intern(std::move(members));
}

int CMacros::CHideSets::Intersection(int first, int second)
{
    if (first == second)
        return first;
    if (first == 0 || second == 0)
        return 0;
    const std::vector<int>& a = m_Sets[static_cast<size_t>(first)];
    const std::vector<int>& b = m_Sets[static_cast<size_t>(second)];
    std::vector<int> members;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(members));
    return Intern(std::move(members));
}

int CMacros::CHideSets::Intern(std::vector<int> members)
{
    // Equal sets get the same number, so comparing numbers is enough to compare sets. The map
    // takes a copy of the members, which leaves the original to be moved into m_Sets when the set
    // is new.
    auto added = m_Indices.emplace(members, static_cast<int>(m_Sets.size()));
    if (added.second)
        m_Sets.push_back(std::move(members));
    return added.first->second;
}

} // namespace Orna::Cg
