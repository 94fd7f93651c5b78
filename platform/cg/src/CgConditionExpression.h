// CConditionExpression: the value of the expression of an #if or #elif, after its macros are expanded.
//
// Integers with C's operators and precedence (?: || && | ^ & == != < > <= >= << >> + - * / % and the unary + - ~ !),
// computed in 64 bits with wrap-around; a name that is left is 0, except `true`, which is 1. A division by zero or
// a shift out of range is an error where it is computed, not in an operand that && || or ?: leave out.
#pragma once

#include "CgLexer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orna::Cg {

class CConditionExpression
{
public:
    // `directive` is the name of the directive, where errors at the end of the line are reported.
    static std::int64_t Evaluate(const std::vector<TToken>& tokens, const TToken& directive);

private:
    CConditionExpression(const std::vector<TToken>& tokens, const TToken& directive);

    std::int64_t Conditional(bool evaluate);
    std::int64_t Binary(int precedence, bool evaluate);
    std::int64_t Unary(bool evaluate);
    std::int64_t Primary(bool evaluate);
    std::int64_t Apply(const TToken& op, std::int64_t left, std::int64_t right, bool evaluate) const;

    const TToken& Peek() const;
    const TToken& Take();
    void Expect(const char* text);
    // The token errors are reported at: the next one, or the directive at the end of the line.
    const TToken& Here() const;
    std::string Describe() const;
    void Enter();

    const std::vector<TToken>& m_Tokens;
    const TToken& m_Directive;
    size_t m_Index = 0;
    int m_Nesting = 0;
};

} // namespace Orna::Cg
