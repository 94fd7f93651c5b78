/*
 * Computes constant results one component at a time. Operands first brings both sides to the
 * component count of the result type; FoldInt, FoldFloat or the shifts then work on one pair at a
 * time, ints in long long and floats in float. Wrap takes integer results back to 32 bits. An
 * empty vector means that nothing was folded, and in FoldArithmetic a single failing component
 * discards the others.
 */
#include "CgFolding.h"

#include <cmath>
#include <cstdint>

namespace Orna::Cg {

namespace {

// Keeps the low 32 bits and reads them as signed: 2147483647 + 1 comes out as -2147483648.
double Wrap(long long value)
{
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// The operands' values for each component of `type`, or false when one is not constant.
bool Operands(const TExpr& left, const TExpr& right, const CType& type, std::vector<double>& a, std::vector<double>& b)
{
    if (!left.IsConstant() || !right.IsConstant())
        return false;
    for (int i = 0; i < type.Components(); ++i)
    {
        // A one-component constant serves every component, so 2 * int3(1, 2, 3) pairs the 2 with
        // 1, 2 and 3.
        a.push_back(left.Constant[left.Constant.size() == 1 ? 0 : static_cast<size_t>(i)]);
        b.push_back(right.Constant[right.Constant.size() == 1 ? 0 : static_cast<size_t>(i)]);
    }
    return true;
}

bool FoldInt(char op, long long a, long long b, double& result)
{
    switch (op)
    {
    case '+':
        result = Wrap(a + b);
        return true;
    case '-':
        result = Wrap(a - b);
        return true;
    case '*':
        result = Wrap(a * b);
        return true;
    default:
        if (b == 0)
            return false;
        // In 64 bits -2147483648 / -1 is 2147483648 without overflow, and Wrap makes it
        // -2147483648.
        result = Wrap(a / b);
        return true;
    }
}

bool FoldFloat(char op, float a, float b, double& result)
{
    float value = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
    result = value;
    return std::isfinite(value);
}

long long ShiftLeft(long long a, long long b)
{
    // Wrapping after every doubling keeps a within 32 bits. After 32 rounds it is 0, so larger
    // counts stop there; a negative count leaves a as it is.
    for (long long i = 0; i < b && i < 32; ++i)
        a = static_cast<long long>(Wrap(a * 2));
    return a;
}

long long ShiftRight(long long a, long long b)
{
    // Rounds towards minus infinity as an arithmetic shift does, where plain division rounds
    // towards zero: -5 gives -((5 + 1) / 2) = -3.
    for (long long i = 0; i < b && i < 32; ++i)
        a = a >= 0 ? a / 2 : -((-a + 1) / 2);
    return a;
}

} // namespace

std::vector<double> FoldArithmetic(const std::string& op, const TExpr& left, const TExpr& right, const CType& type)
{
    std::vector<double> a;
    std::vector<double> b;
    if (op.size() != 1 || std::string("+-*/").find(op[0]) == std::string::npos || !Operands(left, right, type, a, b))
        return {};
    std::vector<double> result(a.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        bool folded = type.Base() == CType::INT
                          ? FoldInt(op[0], static_cast<long long>(a[i]), static_cast<long long>(b[i]), result[i])
                          : FoldFloat(op[0], static_cast<float>(a[i]), static_cast<float>(b[i]), result[i]);
        if (!folded)
            return {};
    }
    return result;
}

std::vector<double> FoldBitwise(const std::string& op, const TExpr& left, const TExpr& right, const CType& type)
{
    std::vector<double> a;
    std::vector<double> b;
    if (!Operands(left, right, type, a, b))
        return {};
    std::vector<double> result;
    for (size_t i = 0; i < a.size(); ++i)
    {
        auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(a[i]));
        auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(b[i]));
        auto sa = static_cast<long long>(a[i]);
        auto sb = static_cast<long long>(b[i]);
        if (op == "&")
            result.push_back(Wrap(x & y));
        else if (op == "|")
            result.push_back(Wrap(x | y));
        else if (op == "^")
            result.push_back(Wrap(x ^ y));
        else
            result.push_back(static_cast<double>(op == "<<" ? ShiftLeft(sa, sb) : ShiftRight(sa, sb)));
    }
    return result;
}

std::vector<double> FoldUnary(const std::string& op, const TExpr& value)
{
    std::vector<double> result;
    for (double component : value.Constant)
    {
        // In two's complement ~x is -x - 1, so ~5 gives -6.
        if (value.Type.Base() == CType::INT)
            result.push_back(
                Wrap(op == "~" ? -static_cast<long long>(component) - 1 : -static_cast<long long>(component)));
        else
            result.push_back(-component);
    }
    return result;
}

} // namespace Orna::Cg
