/*
 * Evaluates a preprocessor condition by recursive descent straight over the token list, without
 * building a tree. Conditional handles ?:, Binary climbs the operator precedences, and Unary and
 * Primary supply the operands, all moving the shared m_Index forward. The `evaluate` flag passed
 * down tells whether a value counts: skipped operands are still parsed, so syntax errors in them
 * are reported, but their divisions by zero and bad shifts are not.
 */
#include "CgConditionExpression.h"

#include "CgSourceError.h"
#include "CgTokenReader.h"

#include <string>

namespace Orna::Cg {

namespace {

struct TOperator
{
    const char* Text;
    int Precedence;
};

// A higher number binds tighter; ?: is not listed because Conditional handles it below level 1.
const TOperator BINARY_OPERATORS[] = {{"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
                                      {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
                                      {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};

// The precedence of a binary operator, 0 for any other token.
int Precedence(const TToken& token)
{
    if (token.Kind != TToken::PUNCTUATOR)
        return 0;
    for (const TOperator& op : BINARY_OPERATORS)
    {
        if (token.Text == op.Text)
            return op.Precedence;
    }
    return 0;
}

// Signed overflow is undefined in C++, so callers compute on unsigned values, which wrap, and
// bring the bits back to signed here.
std::int64_t Wrapped(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t CConditionExpression::Evaluate(const std::vector<TToken>& tokens, const TToken& directive)
{
    for (const TToken& token : tokens)
    {
        // Such tokens are refused before parsing, so they fail even in an operand that && or ?:
        // would skip.
        if (token.Kind == TToken::STRING || token.Kind == TToken::OTHER || token.Kind == TToken::INVALID)
            Fail(token, Refusal(token));
    }
    CConditionExpression expression(tokens, directive);
    if (tokens.empty())
        Fail(directive, "#" + directive.Text + " needs an expression");
    std::int64_t value = expression.Conditional(true);
    // A complete expression must use up the line: in "1 2" the value 1 is parsed and '2' is
    // reported.
    if (expression.m_Index < tokens.size())
        Fail(expression.Here(), "syntax error in #" + directive.Text + ": unexpected " + expression.Describe());
    return value;
}

CConditionExpression::CConditionExpression(const std::vector<TToken>& tokens, const TToken& directive)
    : m_Tokens(tokens), m_Directive(directive)
{
}

std::int64_t CConditionExpression::Conditional(bool evaluate)
{
    Enter();
    std::int64_t condition = Binary(1, evaluate);
    if (Peek().Is("?"))
    {
        Take();
        // Both arms are parsed to get past their tokens, but only the chosen one is evaluated. The
        // second arm is again a Conditional, so a ? b : c ? d : e groups to the right.
        std::int64_t first = Conditional(evaluate && condition != 0);
        Expect(":");
        std::int64_t second = Conditional(evaluate && condition == 0);
        condition = condition != 0 ? first : second;
    }
    --m_Nesting;
    return condition;
}

// Precedence climbing: the operators of `precedence` and above, each level left-associative.
std::int64_t CConditionExpression::Binary(int precedence, bool evaluate)
{
    std::int64_t left = Unary(evaluate);
    for (int found = Precedence(Peek()); found >= precedence; found = Precedence(Peek()))
    {
        const TToken& op = Take();
        // In "0 && 1 / 0" the left side is 0, so the division is parsed with evaluation off,
        // yields 0 and raises no error.
        bool evaluateRight = evaluate && !(op.Is("&&") && left == 0) && !(op.Is("||") && left != 0);
        // Asking for one level higher leaves an equal operator to this loop: 8 - 3 - 2 takes 3 as
        // its right side, then computes 5 - 2 = 3.
        std::int64_t right = Binary(found + 1, evaluateRight);
        left = Apply(op, left, right, evaluate);
    }
    return left;
}

std::int64_t CConditionExpression::Unary(bool evaluate)
{
    const TToken& op = Peek();
    if (!(op.Is("+") || op.Is("-") || op.Is("~") || op.Is("!")))
        return Primary(evaluate);
    Take();
    Enter();
    std::int64_t operand = Unary(evaluate);
    --m_Nesting;
    // Negating the lowest 64-bit value gives that value again.
    if (op.Is("-"))
        return Wrapped(0 - static_cast<std::uint64_t>(operand));
    if (op.Is("~"))
        return ~operand;
    return op.Is("!") ? operand == 0 : operand;
}

std::int64_t CConditionExpression::Primary(bool evaluate)
{
    const TToken& token = Peek();
    switch (token.Kind)
    {
    case TToken::INTEGER:
        Take();
        return static_cast<std::int64_t>(token.Value);
    case TToken::IDENTIFIER:
        Take();
        return token.Text == "true";
    case TToken::REAL:
        Fail(token, "#" + m_Directive.Text + " computes with integers, not with '" + token.Text + "'");
    default:
        break;
    }
    if (!token.Is("("))
        Fail(Here(), "syntax error in #" + m_Directive.Text + ": expected a value before " + Describe());
    Take();
    std::int64_t value = Conditional(evaluate);
    Expect(")");
    return value;
}

std::int64_t CConditionExpression::Apply(const TToken& op, std::int64_t left, std::int64_t right, bool evaluate) const
{
    const std::uint64_t a = static_cast<std::uint64_t>(left), b = static_cast<std::uint64_t>(right);
    const std::string& text = op.Text;
    // Tested before anything is computed, as both cases are undefined in C++. In a skipped operand
    // the 0 is only a placeholder.
    if ((text == "/" || text == "%") && right == 0)
    {
        if (!evaluate)
            return 0;
        Fail(op, "division by zero in #" + m_Directive.Text);
    }
    if ((text == "<<" || text == ">>") && (right < 0 || right > 63))
    {
        if (!evaluate)
            return 0;
        Fail(op, "shift by " + std::to_string(right) + " bits in #" + m_Directive.Text);
    }
    if (text == "||")
        return left != 0 || right != 0;
    if (text == "&&")
        return left != 0 && right != 0;
    if (text == "|")
        return left | right;
    if (text == "^")
        return left ^ right;
    if (text == "&")
        return left & right;
    if (text == "==")
        return left == right;
    if (text == "!=")
        return left != right;
    if (text == "<")
        return left < right;
    if (text == ">")
        return left > right;
    if (text == "<=")
        return left <= right;
    if (text == ">=")
        return left >= right;
    if (text == "<<")
        return Wrapped(a << right);
    // Shifts the signed value, so the sign is kept: -8 >> 1 is -4.
    if (text == ">>")
        return left >> right;
    if (text == "+")
        return Wrapped(a + b);
    if (text == "-")
        return Wrapped(a - b);
    if (text == "*")
        return Wrapped(a * b);
    // The one quotient that does not fit wraps around, as the other operations do.
    if (right == -1)
        return text == "/" ? Wrapped(0 - a) : 0;
    // The divisor is neither 0 nor -1 here. The quotient is cut toward zero: -7 / 2 is -3 and -7 %
    // 2 is -1.
    return text == "/" ? left / right : left % right;
}

const TToken& CConditionExpression::Peek() const
{
    static const TToken END;
    return m_Index < m_Tokens.size() ? m_Tokens[m_Index] : END;
}

const TToken& CConditionExpression::Take()
{
    // The reference points into the token list or to the static end token, so callers may go on
    // using it after the index has moved.
    const TToken& token = Peek();
    ++m_Index;
    return token;
}

void CConditionExpression::Expect(const char* text)
{
    if (!Peek().Is(text))
        Fail(Here(), "syntax error in #" + m_Directive.Text + ": expected '" + text + "' before " + Describe());
    Take();
}

const TToken& CConditionExpression::Here() const
{
    return m_Index < m_Tokens.size() ? m_Tokens[m_Index] : m_Directive;
}

std::string CConditionExpression::Describe() const
{
    return m_Index < m_Tokens.size() ? "'" + m_Tokens[m_Index].Text + "'" : "the end of the line";
}

void CConditionExpression::Enter()
{
    // Nested ?:, parentheses and unary operators all count here, which bounds the recursion and so
    // the stack a long line can use. Callers lower the count again on their way out.
    if (++m_Nesting > MAX_NESTING)
        Fail(Here(), "nesting too deep");
}

} // namespace Orna::Cg
