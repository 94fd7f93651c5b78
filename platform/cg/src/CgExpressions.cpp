/*
 * Parses Cg expressions by recursive descent and translates them to GLSL text in the same pass,
 * with no syntax tree in between. The parsing methods read tokens from the shared reader and hand
 * finished operands to methods that check the types, insert conversions and return a new typed
 * text. Names are resolved through the scopes, library calls go to the intrinsics, and operations
 * GLSL lacks request a helper function. Calls of the program's own functions pile up in m_Calls
 * until TakeCalls empties it. Constant operands of arithmetic and bitwise operators are folded on
 * the way.
 */
#include "CgExpressions.h"

#include "CgFolding.h"
#include "CgHelpers.h"
#include "CgIntrinsics.h"
#include "CgKeywords.h"
#include "CgLibraryHelpers.h"
#include "CgScopes.h"
#include "CgStateBindings.h"
#include "CgTokenReader.h"

#include <algorithm>

namespace Orna::Cg {

namespace {

// Higher numbers bind tighter, as in C. They must stay above 0: ParseBinary starts at 1, and
// Precedence answers -1 for a token that is no binary operator.
const struct
{
    const char* Operator;
    int Precedence;
} BINARY_OPERATORS[] = {{"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4},  {"&", 5},  {"==", 6},
                        {"!=", 6}, {"<", 7},  {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
                        {">>", 8}, {"+", 9},  {"-", 9}, {"*", 10}, {"/", 10}, {"%", 10}};

// GLSL compares vectors component by component only through these functions; its own == on two
// vectors gives a single bool. Scalars keep the operator itself.
const struct
{
    const char* Operator;
    const char* VectorFunction;
} COMPARISONS[] = {{"<", "lessThan"},          {">", "greaterThan"}, {"<=", "lessThanEqual"},
                   {">=", "greaterThanEqual"}, {"==", "equal"},      {"!=", "notEqual"}};

// These operators are written as helper calls, and ~ as arithmetic, so no bit operator reaches the
// GLSL text.
const struct
{
    const char* Operator;
    const char* Helper;
} BITWISE[] = {{"&", "t_bitand"}, {"|", "t_bitor"}, {"^", "t_bitxor"}, {"<<", "t_shl"}, {">>", "t_shr"}};

// Apart from "=", each entry is a binary operator followed by "=". Assign and CompoundAssign rely
// on that when they cut off the last character to get the operator.
const char* const ASSIGNMENTS[] = {"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="};

int Precedence(const TToken& token)
{
    if (token.Kind != TToken::PUNCTUATOR)
        return -1;
    for (const auto& entry : BINARY_OPERATORS)
    {
        if (token.Text == entry.Operator)
            return entry.Precedence;
    }
    return -1;
}

bool IsAssignment(const TToken& token)
{
    return token.Kind == TToken::PUNCTUATOR &&
           std::find(std::begin(ASSIGNMENTS), std::end(ASSIGNMENTS), token.Text) != std::end(ASSIGNMENTS);
}

const char* VectorComparison(const std::string& op)
{
    for (const auto& entry : COMPARISONS)
    {
        if (op == entry.Operator)
            return entry.VectorFunction;
    }
    return nullptr;
}

const char* BitwiseHelper(const std::string& op)
{
    for (const auto& entry : BITWISE)
    {
        if (op == entry.Operator)
            return entry.Helper;
    }
    return nullptr;
}

[[noreturn]] void OperandMismatch(const TToken& op, const CType& left, const CType& right)
{
    Fail(op,
         "type mismatch: operator '" + op.Text + "' cannot take '" + left.CgName() + "' and '" + right.CgName() + "'");
}

// Float wins over int and int over bool, so 1 + 0.5 is computed as 1.0 + 0.5.
CType::TBase CommonBase(const CType& left, const CType& right)
{
    if (left.Base() == CType::FLOAT || right.Base() == CType::FLOAT)
        return CType::FLOAT;
    if (left.Base() == CType::INT || right.Base() == CType::INT)
        return CType::INT;
    return CType::BOOL;
}

// The type of a component-wise combination of `left` and `right` in `base`; false when their shapes do not meet.
bool CommonShape(const CType& left, const CType& right, CType::TBase base, CType& result)
{
    // A matrix meets only its own type or a scalar, and the result keeps the matrix's type without
    // looking at `base`. A matrix with a vector is refused, because GLSL would read * between them
    // as a linear algebra product.
    if (left.Kind() == CType::MATRIX || right.Kind() == CType::MATRIX)
    {
        bool fits = left == right || left.Kind() == CType::SCALAR || right.Kind() == CType::SCALAR;
        result = left.Kind() == CType::MATRIX ? left : right;
        return fits && left.IsNumeric() && right.IsNumeric();
    }
    if (!left.IsSimple() || !right.IsSimple())
        return false;
    // Only a scalar is stretched: float with float3 gives float3, but float2 with float3 has no
    // common shape, since neither side is cut down here.
    if (left.Size() != right.Size() && left.Size() != 1 && right.Size() != 1)
        return false;
    result = CType::Vector(base, std::max(left.Size(), right.Size()));
    return true;
}

CType ArithmeticType(const TToken& op, const CType& left, const CType& right)
{
    CType result;
    // Bools are kept out of arithmetic: true + 1 is refused, although CommonBase would find int
    // for it.
    bool numeric = left.IsNumeric() && right.IsNumeric() && left.Base() != CType::BOOL && right.Base() != CType::BOOL;
    if (!numeric || !CommonShape(left, right, CommonBase(left, right), result))
        OperandMismatch(op, left, right);
    return result;
}

// `value` in the base of `type`, keeping its own shape (GLSL mixes scalars with vectors and matrices of one base).
TExpr InBase(const TExpr& value, CType::TBase base, const TToken& at)
{
    return Convert(value, value.Type.WithBase(base), TConversion::IMPLICIT, at);
}

// The depth of the deeper operand; Combine adds the level of the new expression itself.
int Deeper(const TExpr& a, const TExpr& b)
{
    return std::max(a.Depth, b.Depth);
}

// An element of a matrix swizzle: "_m" with a row and a column counted from 0, or "_" with both counted from 1.
bool MatrixElement(const std::string& pattern, size_t& at, const CType& matrix, std::pair<int, int>& element)
{
    if (at >= pattern.size() || pattern[at] != '_')
        return false;
    // "_m12" and "_23" both mean row 1, column 2. In "_00" both numbers become -1, which the range
    // check at the end refuses. `at` moves past a well-formed element, so the caller can go on
    // with the next one from there.
    bool fromZero = at + 1 < pattern.size() && pattern[at + 1] == 'm';
    size_t digits = at + (fromZero ? 2 : 1);
    if (digits + 2 > pattern.size() || pattern[digits] < '0' || pattern[digits] > '9' || pattern[digits + 1] < '0' ||
        pattern[digits + 1] > '9')
        return false;
    element = {pattern[digits] - '0' - (fromZero ? 0 : 1), pattern[digits + 1] - '0' - (fromZero ? 0 : 1)};
    at = digits + 2;
    return element.first >= 0 && element.first < matrix.Rows() && element.second >= 0 && element.second < matrix.Size();
}

// Where an operator names its target twice in GLSL, the target must not change anything when it is evaluated.
void RefuseRepeatedEffects(const TToken& op, const TExpr& target)
{
    if (HasSideEffects(target.Text))
        Fail(op, "unsupported feature: '" + op.Text + "' on a target that changes the program's state");
}

} // namespace

CExpressions::CExpressions(CTokenReader& reader, CScopes& scopes, CIntrinsics& intrinsics, CHelpers& helpers)
    : m_Reader(reader), m_Scopes(scopes), m_Intrinsics(intrinsics), m_Helpers(helpers)
{
}

TExpr CExpressions::Parse()
{
    TExpr value = ParseAssignment();
    while (m_Reader.Peek().Is(","))
    {
        const TToken& comma = m_Reader.Next();
        TExpr next = ParseAssignment();
        // The right operand gives the type, and the left one is kept in the text for its effects.
        // The result cannot be assigned, even when the right operand could.
        value = Bounded(Combine(next.Type, "(" + value.Text + ", " + next.Text + ")", Deeper(value, next)), comma);
    }
    return value;
}

TExpr CExpressions::ParseAssignment()
{
    CTokenReader::CNesting nesting(m_Reader);
    TExpr target = ParseConditional();
    // This reference is still used after the whole right side has been read, so the reader must
    // keep its tokens in place. The other parsing methods hold tokens in the same way.
    const TToken& op = m_Reader.Peek();
    if (!IsAssignment(op))
        return target;
    m_Reader.Next();
    // The recursion makes assignment right-associative: in a = b = c, b is assigned first, and a
    // receives the result in b's type.
    TExpr value = ParseAssignment();
    return Bounded(Assign(op, target, value), op);
}

TExpr CExpressions::ParseCondition()
{
    const TToken& at = m_Reader.Peek();
    return ToCondition(Parse(), at);
}

// The swap leaves m_Calls empty, so each call is handed over once and the next expression starts a
// list of its own.
std::vector<CExpressions::TCall> CExpressions::TakeCalls()
{
    std::vector<TCall> calls;
    calls.swap(m_Calls);
    return calls;
}

TExpr CExpressions::ParseConditional()
{
    CTokenReader::CNesting nesting(m_Reader);
    TExpr condition = ParseBinary(1);
    if (!m_Reader.Peek().Is("?"))
        return condition;
    const TToken& question = m_Reader.Next();
    TExpr yes = ParseAssignment();
    m_Reader.Expect(":");
    // The last operand stops before an assignment operator, unlike the middle one. In c ? a : b =
    // d the assignment therefore gets the whole conditional as its target, and Assign refuses it
    // as not writable.
    TExpr no = ParseConditional();
    return Bounded(Conditional(question, condition, yes, no), question);
}

// Precedence climbing: reads one operand, then takes operators that bind at least as tightly as
// `precedence`. In a - b * c the "-" has 9 and reads its right side at 10, which takes in b * c as
// a whole.
TExpr CExpressions::ParseBinary(int precedence)
{
    TExpr left = ParseUnary();
    for (;;)
    {
        const TToken& op = m_Reader.Peek();
        int own = Precedence(op);
        if (own < 0 || own < precedence)
            return left;
        m_Reader.Next();
        // Adding one leaves an operator of equal precedence to this loop, so a - b - c becomes (a
        // - b) - c.
        TExpr right = ParseBinary(own + 1);
        // A long chain such as a + b + c + d deepens the expression by one level per turn without
        // any recursion in the parser, so the depth has to be checked on each result.
        left = Bounded(Binary(op, left, right), op);
    }
}

TExpr CExpressions::ParseUnary()
{
    CTokenReader::CNesting nesting(m_Reader);
    const TToken& op = m_Reader.Peek();
    CType type;
    // Three tokens decide that this is a cast: "(", one type name, ")". In (float3(1, 2, 3)) the
    // third token is another "(", so the text is read as a parenthesised constructor.
    if (op.Is("(") && m_Reader.Peek(1).Kind == TToken::IDENTIFIER && m_Scopes.FindType(m_Reader.Peek(1).Text, type) &&
        m_Reader.Peek(2).Is(")"))
        return ParseCast();
    bool unary = op.Kind == TToken::PUNCTUATOR &&
                 (op.Is("-") || op.Is("+") || op.Is("!") || op.Is("~") || op.Is("++") || op.Is("--"));
    if (!unary)
        return ParsePostfix();
    m_Reader.Next();
    // Reading the operand here lets prefix operators nest, as in -~x. Postfix operators bind
    // tighter, so -a[0] negates the element.
    TExpr operand = ParseUnary();
    if (op.Is("~"))
        return Bounded(Complement(op, operand), op);
    if (op.Is("!"))
        return Bounded(Not(op, operand), op);
    if (op.Is("++") || op.Is("--"))
        return Bounded(Step(op, operand, true), op);
    return Bounded(Negate(op, operand), op);
}

TExpr CExpressions::GlState(const TToken& name)
{
    // The members and indices after glstate, looked at before they are read: the longest run that names a state is
    // the state, and what follows it selects from the state's value (glstate.matrix.mvp[1] is a row of the matrix).
    const size_t MAX_PARTS = 8;
    std::vector<std::string> parts;
    // tokens[i] counts the tokens that the first i + 1 parts take up. For glstate.matrix.mvp[1]
    // the parts are matrix, mvp and [1], and the counts are 2, 4 and 7.
    std::vector<size_t> tokens;
    size_t ahead = 0;
    while (parts.size() < MAX_PARTS)
    {
        if (m_Reader.Peek(ahead).Is(".") && m_Reader.Peek(ahead + 1).Kind == TToken::IDENTIFIER)
        {
            parts.push_back(m_Reader.Peek(ahead + 1).Text);
            ahead += 2;
        }
        else if (m_Reader.Peek(ahead).Is("[") && m_Reader.Peek(ahead + 1).Kind == TToken::INTEGER &&
                 m_Reader.Peek(ahead + 2).Is("]"))
        {
            parts.push_back("[" + m_Reader.Peek(ahead + 1).Text + "]");
            ahead += 3;
        }
        else
            break;
        tokens.push_back(ahead);
    }
    // If all three parts of glstate.matrix.mvp[1] name no state but the first two do, four tokens
    // are read and [1] is left for ParsePostfix. Nothing is consumed before a state has been
    // found. The result is not writable.
    for (size_t count = parts.size(); count > 0; --count)
    {
        TStateBinding binding;
        if (!FindStateBinding(GlStatePath(parts, count), binding))
            continue;
        for (size_t i = 0; i < tokens[count - 1]; ++i)
            m_Reader.Next();
        return Combine(binding.Type, binding.Glsl, 1);
    }
    std::string path = name.Text;
    for (const std::string& part : parts)
        path += part[0] == '[' ? part : "." + part;
    Fail(name, "unsupported feature: the state '" + path + "'");
}

TExpr CExpressions::ParseCast()
{
    m_Reader.Expect("(");
    const TToken& name = m_Reader.Next();
    m_Reader.Expect(")");
    CType type;
    m_Scopes.FindType(name.Text, type);
    // The cast takes only a unary operand: (float3)a * b converts a and then multiplies, while
    // (int)v.x converts the component.
    TExpr operand = ParseUnary();
    return Bounded(Convert(operand, type, TConversion::EXPLICIT, name), name);
}

TExpr CExpressions::ParsePostfix()
{
    TExpr value = ParsePrimary();
    for (;;)
    {
        // Only a token that continues the value is consumed; any other stays unread for the
        // caller. Each turn works on the previous result, so m[1].x selects from the row.
        const TToken& op = m_Reader.Peek();
        if (op.Is(".") || op.Is("[") || op.Is("++") || op.Is("--"))
            m_Reader.Next();
        if (op.Is("."))
            value = Bounded(Select(op, value), op);
        else if (op.Is("["))
            value = Bounded(Index(op, value), op);
        else if (op.Is("++") || op.Is("--"))
            value = Bounded(Step(op, value, false), op);
        else
            return value;
    }
}

TExpr CExpressions::ParsePrimary()
{
    const TToken& token = m_Reader.Peek();
    if (token.Kind == TToken::INTEGER || token.Kind == TToken::REAL)
    {
        m_Reader.Next();
        return LiteralOf(CType::Scalar(token.Kind == TToken::INTEGER ? CType::INT : CType::FLOAT), token.Value);
    }
    if (token.Is("("))
    {
        m_Reader.Next();
        TExpr value = Parse();
        m_Reader.Expect(")");
        // The value is passed on untouched: (a) = b can still assign, and (2) is still a literal.
        // No parentheses are added, since compound texts bring their own.
        return value;
    }
    if (token.Kind == TToken::IDENTIFIER)
        return ParseName();
    m_Reader.Unexpected();
}

TExpr CExpressions::ParseName()
{
    const TToken& name = m_Reader.Next();
    if (IsUnsupportedWord(name.Text))
        RefuseWord(name);
    if (name.Text == "true" || name.Text == "false")
        return LiteralOf(CType::Scalar(CType::BOOL), name.Text == "true");
    if (IsKeyword(name.Text))
        Fail(name, "syntax error: unexpected '" + name.Text + "'");
    CType type;
    // A type name can only start a constructor here, because ParseUnary has already taken the
    // casts. Types are looked up before functions and variables, so they win over both.
    if (m_Scopes.FindType(name.Text, type))
        return Construct(name, type);
    if (m_Reader.Peek().Is("("))
    {
        // The program's own functions come before the library, so a program can define a function
        // with an intrinsic's name. Its overloads then replace the intrinsic altogether: if none
        // fits, the call fails.
        if (const std::deque<TFunction>* overloads = m_Scopes.FindFunctions(name.Text))
            return CallFunction(name, *overloads);
        if (CIntrinsics::Has(name.Text))
            return m_Intrinsics.Call(name, ParseArguments());
    }
    const TVariable* variable = m_Scopes.FindVariable(name.Text);
    // A variable of the program that is called glstate hides the state, since it is looked up
    // first.
    if (!variable && name.Text == "glstate" && m_Reader.Peek().Is("."))
        return GlState(name);
    if (!variable)
        Fail(name, "unknown identifier '" + name.Text + "'");
    TExpr value;
    value.Type = variable->Type;
    value.Text = variable->Glsl;
    value.Writable = variable->Writable;
    value.Constant = variable->Constant;
    // Index checks its range for literals only, and converting an int to int leaves the flag as it
    // is. Without this, a constant n of 5 would pass as an index into a float4.
    if (value.Type.Kind() == CType::SCALAR && value.IsConstant())
    {
        value.Literal = true;
        value.Value = value.Constant[0];
    }
    return value;
}

std::vector<TExpr> CExpressions::ParseArguments()
{
    std::vector<TExpr> arguments;
    m_Reader.Expect("(");
    if (m_Reader.Accept(")"))
        return arguments;
    // ParseAssignment stops at a comma, so commas separate arguments here; Parse would join them
    // with the comma operator.
    do
        arguments.push_back(ParseAssignment());
    while (m_Reader.Accept(","));
    m_Reader.Expect(")");
    return arguments;
}

TExpr CExpressions::Construct(const TToken& name, const CType& type)
{
    if (!m_Reader.Peek().Is("("))
        Fail(name, "syntax error: unexpected type '" + name.Text + "'");
    std::vector<TExpr> arguments = ParseArguments();
    if (type.HoldsSampler())
        Fail(name, "type mismatch: '" + type.CgName() + "' holds a sampler and has no constructor");
    if (type.Kind() == CType::STRUCT)
        return ConstructStruct(name, type, arguments);
    if (!type.IsNumeric())
        Fail(name, "type mismatch: '" + type.CgName() + "' has no constructor");
    // A single argument is converted as a cast would convert it. Only when no such conversion
    // exists are its components counted below.
    if (arguments.size() == 1 && CanConvert(arguments[0].Type, type, TConversion::EXPLICIT))
        return Convert(arguments[0], type, TConversion::EXPLICIT, name);
    int components = 0;
    int depth = 0;
    bool constant = true;
    std::vector<double> values;
    std::string text = type.GlslName() + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        TExpr argument = arguments[i];
        if (!argument.Type.IsSimple())
            Fail(name, "type mismatch: '" + type.CgName() + "' cannot be built from '" + argument.Type.CgName() + "'");
        // The base is changed before the argument is added, so that text and values agree:
        // int2(1.7, 2) has the values 1 and 2.
        argument = Convert(argument, argument.Type.WithBase(type.Base()), TConversion::EXPLICIT, name);
        components += argument.Type.Size();
        depth = std::max(depth, argument.Depth);
        constant = constant && argument.IsConstant();
        values.insert(values.end(), argument.Constant.begin(), argument.Constant.end());
        text += (i ? ", " : "") + argument.Text;
    }
    // With a float3 p, float4(p, 1) counts 3 + 1 = 4 components and passes. Missing and surplus
    // components both fail, and so does an empty argument list, which counts 0.
    if (components != type.Components())
        Fail(name, "type mismatch: '" + type.CgName() + "' needs " + std::to_string(type.Components()) +
                       " components, not " + std::to_string(components));
    // `values` is complete only if every argument was constant; a single unknown one makes the
    // whole result a run-time value and the partial list is dropped.
    return constant ? ConstantOf(type, text + ")", values, depth) : Combine(type, text + ")", depth);
}

TExpr CExpressions::ConstructStruct(const TToken& name, const CType& type, const std::vector<TExpr>& arguments)
{
    const std::vector<TMember>& members = type.Definition()->Members;
    if (arguments.size() != members.size())
        Fail(name, "type mismatch: '" + type.CgName() + "' needs " + std::to_string(members.size()) + " values, not " +
                       std::to_string(arguments.size()));
    std::string text = type.GlslName() + "(";
    int depth = 0;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        // Unlike the numeric constructors, a struct takes one value per member, in the order of
        // declaration, and accepts only implicit conversions.
        TExpr argument = Convert(arguments[i], members[i].Type, TConversion::IMPLICIT, name);
        depth = std::max(depth, argument.Depth);
        text += (i ? ", " : "") + argument.Text;
    }
    return Combine(type, text + ")", depth);
}

TExpr CExpressions::CallFunction(const TToken& name, const std::deque<TFunction>& overloads)
{
    std::vector<TExpr> arguments = ParseArguments();
    // Tells whether the arguments suit one overload. Parameters beyond the given arguments need a
    // default. Out and inout parameters need the identical type even when `exact` is false, since
    // a converted text would no longer name the variable to write to.
    auto fits = [&](const TFunction& function, bool exact) {
        if (function.Parameters.size() < arguments.size())
            return false;
        for (size_t i = 0; i < function.Parameters.size(); ++i)
        {
            const TFunctionParameter& parameter = function.Parameters[i];
            if (i >= arguments.size())
            {
                if (!parameter.HasDefault())
                    return false;
                continue;
            }
            bool byValue = parameter.Direction == TFunctionParameter::IN;
            if (arguments[i].Type != parameter.Type &&
                (exact || !byValue || !CanConvert(arguments[i].Type, parameter.Type, TConversion::IMPLICIT)))
                return false;
        }
        return true;
    };
    const TFunction* chosen = nullptr;
    // Overloads that need no conversion are tried first: for an int argument, f(int) is chosen
    // although f(float) would take it too. Two fits in the same round are ambiguous, as with
    // f(float) and f(float, float = 1) called with one float.
    for (bool exact : {true, false})
    {
        for (const TFunction& function : overloads)
        {
            if (!fits(function, exact))
                continue;
            if (chosen)
                Fail(name, "type mismatch: the call to '" + name.Text + "' is ambiguous");
            chosen = &function;
        }
        if (chosen)
            break;
    }
    if (!chosen)
        Fail(name, "type mismatch: no '" + name.Text + "' takes these arguments");
    // The call is recorded with the function's id and its place in the source, for whoever
    // collects it through TakeCalls.
    m_Calls.push_back({chosen->Id, name.File, name.Line, name.Column});
    std::string text = chosen->Glsl + "(";
    int depth = 0;
    for (size_t i = 0; i < chosen->Parameters.size(); ++i)
    {
        const TFunctionParameter& parameter = chosen->Parameters[i];
        if (i < arguments.size() && parameter.Direction != TFunctionParameter::IN && !arguments[i].Writable)
            Fail(name, "argument " + std::to_string(i + 1) + " of '" + name.Text + "' must be writable");
        // GLSL has no default arguments, so a missing one is written out at the call. A writable
        // argument already has the parameter's type here, so Convert leaves its text alone.
        TExpr argument = i < arguments.size() ? Convert(arguments[i], parameter.Type, TConversion::IMPLICIT, name)
                                              : parameter.Default;
        text += (i ? ", " : "") + argument.Text;
        depth = std::max(depth, argument.Depth);
    }
    return Combine(chosen->Result, text + ")", depth);
}

TExpr CExpressions::Select(const TToken& dot, const TExpr& value)
{
    const TToken& name = m_Reader.ExpectIdentifier();
    if (value.Type.IsSimple())
        return Swizzle(name, value);
    if (value.Type.Kind() == CType::MATRIX)
        return MatrixSwizzle(name, value);
    // The size is part of the type, so the length becomes a literal and the array's text is
    // dropped.
    if (value.Type.Kind() == CType::ARRAY && name.Text == "length")
        return LiteralOf(CType::Scalar(CType::INT), value.Type.ArraySize());
    if (value.Type.Kind() != CType::STRUCT)
        Fail(dot, "type mismatch: '" + value.Type.CgName() + "' has no members");
    const TMember* member = value.Type.Definition()->Find(name.Text);
    if (!member)
        Fail(name, "unknown identifier '" + name.Text + "' in '" + value.Type.CgName() + "'");
    // Members carry the prefix "cg" in GLSL, so .pos becomes .cgpos; the declaration of the struct
    // must spell them the same way. A member can be assigned when its struct can.
    TExpr result = Combine(member->Type, value.Text + ".cg" + name.Text, value.Depth);
    result.Writable = value.Writable;
    return result;
}

TExpr CExpressions::Swizzle(const TToken& name, const TExpr& value)
{
    static const std::string SETS[] = {"xyzw", "rgba"};
    const std::string& pattern = name.Text;
    // The first letter chooses the set for the whole pattern, so a mixture such as .xg fails at
    // its second letter.
    const std::string* set = &SETS[SETS[0].find(pattern[0]) == std::string::npos ? 1 : 0];
    std::string glsl;
    bool repeated = false;
    for (char c : pattern)
    {
        size_t index = set->find(c);
        if (pattern.size() > 4 || index == std::string::npos || static_cast<int>(index) >= value.Type.Size())
            Fail(name, "invalid swizzle '." + pattern + "' of '" + value.Type.CgName() + "'");
        // The output uses xyzw whichever set was written, so .bgr becomes .zyx. A repeated
        // component, as in .xx, can be read but not assigned, because it would receive two values.
        repeated = repeated || glsl.find(SETS[0][index]) != std::string::npos;
        glsl += SETS[0][index];
    }
    CType type = CType::Vector(value.Type.Base(), static_cast<int>(pattern.size()));
    bool scalar = value.Type.Kind() == CType::SCALAR;
    // GLSL has no swizzles on scalars, so f.xxx is written as the conversion of f to a float3.
    // Only f.x stays writable, since it stands for f itself.
    std::string text = scalar ? ConvertText(value.Text, value.Type, type) : value.Text + "." + glsl;
    TExpr result = Combine(type, text, value.Depth);
    result.Writable = value.Writable && !repeated && (!scalar || pattern.size() == 1);
    return result;
}

TExpr CExpressions::MatrixSwizzle(const TToken& name, const TExpr& value)
{
    std::vector<std::pair<int, int>> elements;
    size_t at = 0;
    while (at < name.Text.size())
    {
        std::pair<int, int> element;
        if (elements.size() == 4 || !MatrixElement(name.Text, at, value.Type, element))
            Fail(name, "invalid swizzle '." + name.Text + "' of '" + value.Type.CgName() + "'");
        elements.push_back(element);
    }
    // A single element is plain indexing and can be assigned like the matrix. Several elements
    // come out of a helper function, and a function's result cannot be assigned.
    if (elements.size() == 1)
    {
        // The Cg row is the first index, although GLSL's first index selects a column: the GLSL
        // matrix holds Cg's rows as its columns. Code that builds or multiplies matrices must keep
        // to this.
        std::string index = "[" + std::to_string(elements[0].first) + "][" + std::to_string(elements[0].second) + "]";
        TExpr result = Combine(CType::Scalar(CType::FLOAT), value.Text + index, value.Depth);
        result.Writable = value.Writable;
        return result;
    }
    std::string helper = RequireMatrixElements(m_Helpers, value.Type, elements);
    return Combine(CType::Vector(CType::FLOAT, static_cast<int>(elements.size())), helper + "(" + value.Text + ")",
                   value.Depth);
}

TExpr CExpressions::Index(const TToken& bracket, const TExpr& value)
{
    TExpr index = Parse();
    m_Reader.Expect("]");
    if (index.Type.Kind() != CType::SCALAR || index.Type.Base() == CType::BOOL)
        Fail(bracket, "type mismatch: an index must be an int, not '" + index.Type.CgName() + "'");
    // The explicit conversion admits a float index and cuts it off, so 1.9 selects element 1. It
    // comes before the range check, which then sees the final value.
    index = Convert(index, CType::Scalar(CType::INT), TConversion::EXPLICIT, bracket);
    const CType& type = value.Type;
    if (type.Kind() != CType::VECTOR && type.Kind() != CType::MATRIX && type.Kind() != CType::ARRAY)
        Fail(bracket, "type mismatch: '" + type.CgName() + "' cannot be indexed");
    // Indexing a matrix gives a row: a float3x4 has the indices 0 to 2, and each yields a float4.
    int limit = type.Kind() == CType::MATRIX  ? type.Rows()
                : type.Kind() == CType::ARRAY ? type.ArraySize()
                                              : type.Size();
    // On a float4, v[4] and v[-1] both fail here, as the minus is folded into the literal. An
    // index known only at run time goes into the GLSL unchecked.
    if (index.Literal && (index.Value < 0 || index.Value >= limit))
        Fail(bracket, "index out of range");
    CType element = type.Kind() == CType::MATRIX  ? CType::Vector(CType::FLOAT, type.Size())
                    : type.Kind() == CType::ARRAY ? type.Element()
                                                  : CType::Scalar(type.Base());
    TExpr result = Combine(element, value.Text + "[" + index.Text + "]", Deeper(value, index));
    result.Writable = value.Writable;
    return result;
}

TExpr CExpressions::Assign(const TToken& op, const TExpr& target, const TExpr& value)
{
    if (!target.Writable)
        Fail(op, "the left side of '" + op.Text + "' cannot be assigned");
    if (op.Is("="))
    {
        TExpr converted = Convert(value, target.Type, TConversion::IMPLICIT, op);
        return Combine(target.Type, "(" + target.Text + " = " + converted.Text + ")", Deeper(target, converted));
    }
    bool matrices = target.Type.Kind() == CType::MATRIX && value.Type.Kind() == CType::MATRIX;
    bool bitwise = BitwiseHelper(op.Text.substr(0, op.Text.size() - 1)) != nullptr;
    if (op.Is("%=") || (op.Is("*=") && matrices) || bitwise)
        return CompoundAssign(op, target, value);
    // The result must have exactly the target's type. A float3 can take += with a float, but float
    // += float3 would lose components and int += 0.5 the fraction, so both fail.
    CType result = ArithmeticType(op, target.Type, value.Type);
    if (result != target.Type)
        Fail(op, "type mismatch: cannot convert '" + result.CgName() + "' to '" + target.Type.CgName() + "'");
    // Only the base is adjusted; a scalar stays a scalar, since GLSL can add one to a whole
    // vector.
    TExpr converted = InBase(value, target.Type.Base(), op);
    return Combine(target.Type, "(" + target.Text + " " + op.Text + " " + converted.Text + ")",
                   Deeper(target, converted));
}

TExpr CExpressions::CompoundAssign(const TToken& op, const TExpr& target, const TExpr& value)
{
    // GLSL has no such operator for these operands (or, for matrices, gives * another meaning): the target is
    // assigned the result of the binary operator.
    TToken binary = op;
    // "<<=" becomes "<<". Working on a copy of the token keeps its position for error messages.
    binary.Text = op.Text.substr(0, op.Text.size() - 1);
    TExpr result = Binary(binary, target, value);
    // The result must keep the target's shape, and a float result is not cut down to an int
    // target: i %= 2.5 fails for an int i.
    if (result.Type.Kind() != target.Type.Kind() || result.Type.Size() != target.Type.Size() ||
        result.Type.Rows() != target.Type.Rows() ||
        (result.Type.Base() == CType::FLOAT && target.Type.Base() != CType::FLOAT))
        Fail(op, "type mismatch: cannot convert '" + result.Type.CgName() + "' to '" + target.Type.CgName() + "'");
    // The target's text appears on both sides of the "=", so a[i++] %= 2 would step i twice.
    RefuseRepeatedEffects(op, target);
    TExpr converted = Convert(result, target.Type, TConversion::EXPLICIT, op);
    return Combine(target.Type, "(" + target.Text + " = " + converted.Text + ")", Deeper(target, converted));
}

TExpr CExpressions::Binary(const TToken& op, const TExpr& left, const TExpr& right)
{
    if (BitwiseHelper(op.Text))
        return Bitwise(op, left, right);
    if (op.Is("&&") || op.Is("||"))
        return Logic(op, left, right);
    if (VectorComparison(op.Text))
        return Comparison(op, left, right);
    // The tests above have taken all other binary operators, which leaves +, -, *, / and %.
    return Arithmetic(op, left, right);
}

TExpr CExpressions::Arithmetic(const TToken& op, const TExpr& left, const TExpr& right)
{
    CType type = ArithmeticType(op, left.Type, right.Type);
    if (op.Is("%"))
    {
        if (type.Kind() == CType::MATRIX)
            OperandMismatch(op, left.Type, right.Type);
        // The copied token makes errors from the intrinsic point at the operator. The remainder is
        // then converted to the operands' common type, so int % int is an int whatever type fmod
        // returns.
        TToken fmod = op;
        fmod.Text = "fmod";
        TExpr remainder = m_Intrinsics.Call(fmod, {left, right});
        return Convert(remainder, type, TConversion::EXPLICIT, op);
    }
    TExpr a = InBase(left, type.Base(), op);
    TExpr b = InBase(right, type.Base(), op);
    std::string text = "(" + a.Text + " " + op.Text + " " + b.Text + ")";
    // Cg multiplies two matrices element by element, while GLSL's * would give the linear algebra
    // product.
    if (op.Is("*") && left.Type.Kind() == CType::MATRIX && right.Type.Kind() == CType::MATRIX)
        text = "matrixCompMult(" + a.Text + ", " + b.Text + ")";
    std::vector<double> folded = FoldArithmetic(op.Text, a, b, type);
    // An empty result means that nothing was folded, and the operation is left to the GLSL.
    if (!folded.empty())
        return ConstantOf(type, text, folded, Deeper(a, b));
    return Combine(type, text, Deeper(a, b));
}

TExpr CExpressions::Bitwise(const TToken& op, const TExpr& left, const TExpr& right)
{
    CType type;
    // Both sides must already be ints; floats and bools are refused instead of being converted.
    bool ints = left.Type.IsSimple() && right.Type.IsSimple() && left.Type.Base() == CType::INT &&
                right.Type.Base() == CType::INT;
    if (!ints || !CommonShape(left.Type, right.Type, CType::INT, type))
        OperandMismatch(op, left.Type, right.Type);
    TExpr a = Convert(left, type, TConversion::IMPLICIT, op);
    TExpr b = Convert(right, type, TConversion::IMPLICIT, op);
    const char* helper = BitwiseHelper(op.Text);
    // The helper is needed even when the operation folds: a constant vector keeps this call as its
    // text, and only a scalar is replaced by a literal.
    RequireBitwise(m_Helpers, helper, type.Size());
    std::string text = std::string(helper) + "(" + a.Text + ", " + b.Text + ")";
    std::vector<double> folded = FoldBitwise(op.Text, a, b, type);
    if (!folded.empty())
        return ConstantOf(type, text, folded, Deeper(a, b));
    return Combine(type, text, Deeper(a, b));
}

TExpr CExpressions::Comparison(const TToken& op, const TExpr& left, const TExpr& right)
{
    bool equality = op.Is("==") || op.Is("!=");
    // A bool compares only with another bool, and only for equality, so true == 1 and true < false
    // are both refused.
    bool bools = left.Type.Base() == CType::BOOL || right.Type.Base() == CType::BOOL;
    bool bothBools = left.Type.Base() == CType::BOOL && right.Type.Base() == CType::BOOL;
    CType type;
    if (!left.Type.IsSimple() || !right.Type.IsSimple() || (bools && (!equality || !bothBools)) ||
        !CommonShape(left.Type, right.Type, CommonBase(left.Type, right.Type), type))
        OperandMismatch(op, left.Type, right.Type);
    if (type.Kind() == CType::SCALAR)
    {
        TExpr a = InBase(left, type.Base(), op);
        TExpr b = InBase(right, type.Base(), op);
        return Combine(CType::Scalar(CType::BOOL), "(" + a.Text + " " + op.Text + " " + b.Text + ")", Deeper(a, b));
    }
    // The GLSL functions need two vectors of one type, so a scalar side is widened first: with a
    // float3 v, v < 1 compares v with a vector of three ones.
    TExpr a = Convert(left, type, TConversion::IMPLICIT, op);
    TExpr b = Convert(right, type, TConversion::IMPLICIT, op);
    return Combine(type.WithBase(CType::BOOL),
                   std::string(VectorComparison(op.Text)) + "(" + a.Text + ", " + b.Text + ")", Deeper(a, b));
}

TExpr CExpressions::Logic(const TToken& op, const TExpr& left, const TExpr& right)
{
    // One vector is enough to make the operation component-wise; a scalar on the other side is
    // widened to its size.
    if (left.Type.Kind() == CType::VECTOR || right.Type.Kind() == CType::VECTOR)
        return VectorLogic(op, left, right);
    if (left.Type.Kind() != CType::SCALAR || right.Type.Kind() != CType::SCALAR)
        OperandMismatch(op, left.Type, right.Type);
    // Scalars keep GLSL's own operator, so the right side does not run when the left one already
    // decides the result.
    TExpr a = ToCondition(left, op);
    TExpr b = ToCondition(right, op);
    return Combine(CType::Scalar(CType::BOOL), "(" + a.Text + " " + op.Text + " " + b.Text + ")", Deeper(a, b));
}

TExpr CExpressions::VectorLogic(const TToken& op, const TExpr& left, const TExpr& right)
{
    // Component-wise, and both sides are computed, as Cg does for vectors. GLSL's && and || take scalars only: in
    // floats, true is 1, so a product is true where both are and a sum where either is.
    CType type;
    if (!left.Type.IsSimple() || !right.Type.IsSimple() || !CommonShape(left.Type, right.Type, CType::BOOL, type))
        OperandMismatch(op, left.Type, right.Type);
    // Converting to bool before the sum matters: -1 and 1 are both true but add up to 0. As bools
    // they give 1 + 1 = 2, which turns back into true.
    TExpr a = Convert(left, type, TConversion::IMPLICIT, op);
    TExpr b = Convert(right, type, TConversion::IMPLICIT, op);
    std::string floats = type.WithBase(CType::FLOAT).GlslName();
    std::string text = type.GlslName() + "(" + floats + "(" + a.Text + ") " + (op.Is("&&") ? "*" : "+") + " " + floats +
                       "(" + b.Text + "))";
    return Combine(type, text, Deeper(a, b));
}

TExpr CExpressions::Negate(const TToken& op, const TExpr& value)
{
    if (!value.Type.IsNumeric() || value.Type.Base() == CType::BOOL)
        Fail(op, "type mismatch: operator '" + op.Text + "' cannot take '" + value.Type.CgName() + "'");
    // The value is rebuilt through Combine, so +a can no longer be assigned.
    if (op.Is("+"))
        return Combine(value.Type, value.Text, value.Depth);
    std::string text = "(-" + value.Text + ")";
    // For a scalar the text above gives way to the folded literal. Otherwise negating the literal
    // -1 would put two minus signs side by side, which GLSL reads as a decrement.
    if (value.IsConstant())
        return ConstantOf(value.Type, text, FoldUnary("-", value), value.Depth);
    return Combine(value.Type, text, value.Depth);
}

TExpr CExpressions::Complement(const TToken& op, const TExpr& value)
{
    if (!value.Type.IsSimple() || value.Type.Base() != CType::INT)
        Fail(op, "type mismatch: operator '~' cannot take '" + value.Type.CgName() + "'");
    // In two's complement, ~x is -x - 1.
    std::string text = "(-" + value.Text + " - 1)";
    // For example, ~5 is folded to -6, which is also what -5 - 1 gives.
    if (value.IsConstant())
        return ConstantOf(value.Type, text, FoldUnary("~", value), value.Depth);
    return Combine(value.Type, text, value.Depth);
}

TExpr CExpressions::Not(const TToken& op, const TExpr& value)
{
    // A number is turned into a condition first, so !2 is false and !0 is true.
    if (value.Type.Kind() == CType::SCALAR)
        return Combine(CType::Scalar(CType::BOOL), "(!" + ToCondition(value, op).Text + ")", value.Depth);
    if (value.Type.Kind() != CType::VECTOR)
        Fail(op, "type mismatch: operator '!' cannot take '" + value.Type.CgName() + "'");
    TExpr bools = Convert(value, value.Type.WithBase(CType::BOOL), TConversion::IMPLICIT, op);
    return Combine(bools.Type, "not(" + bools.Text + ")", bools.Depth);
}

TExpr CExpressions::Step(const TToken& op, const TExpr& target, bool prefix)
{
    if (!target.Type.IsSimple() || target.Type.Base() == CType::BOOL)
        Fail(op, "type mismatch: operator '" + op.Text + "' cannot take '" + target.Type.CgName() + "'");
    if (!target.Writable)
        Fail(op, "the operand of '" + op.Text + "' cannot be assigned");
    // GLSL has the same two forms, so the step is written as it stands. The result is not
    // writable, so it cannot be stepped or assigned again.
    std::string text = prefix ? op.Text + target.Text : target.Text + op.Text;
    return Combine(target.Type, "(" + text + ")", target.Depth);
}

TExpr CExpressions::Conditional(const TToken& question, const TExpr& condition, const TExpr& yes, const TExpr& no)
{
    // GLSL's ?: takes a single bool, so a vector condition needs the component-wise form.
    if (condition.Type.Kind() == CType::VECTOR)
        return VectorSelect(question, condition, yes, no);
    TExpr test = ToCondition(condition, question);
    // Identical types skip CommonShape, which would refuse structs; two values of the same struct
    // can thus be chosen between.
    CType type = yes.Type;
    if (yes.Type != no.Type && !CommonShape(yes.Type, no.Type, CommonBase(yes.Type, no.Type), type))
        OperandMismatch(question, yes.Type, no.Type);
    TExpr a = Convert(yes, type, TConversion::IMPLICIT, question);
    TExpr b = Convert(no, type, TConversion::IMPLICIT, question);
    return Combine(type, "(" + test.Text + " ? " + a.Text + " : " + b.Text + ")", std::max(test.Depth, Deeper(a, b)));
}

TExpr CExpressions::VectorSelect(const TToken& question, const TExpr& condition, const TExpr& yes, const TExpr& no)
{
    // Component by component, both sides evaluated, as Cg has it.
    CType type;
    int size = condition.Type.Size();
    // The condition sets the size. With a bool3, the branches float3 and float give a float3, and
    // so do two floats, but two float2 branches are refused.
    if (!CommonShape(yes.Type, no.Type, CommonBase(yes.Type, no.Type), type) || !type.IsSimple() ||
        (type.Size() != size && type.Size() != 1))
        OperandMismatch(question, yes.Type, no.Type);
    // Two scalar branches are widened here as well, since the helper is requested for one type
    // that both values share.
    type = CType::Vector(type.Base(), size);
    TExpr test = Convert(condition, condition.Type.WithBase(CType::BOOL), TConversion::EXPLICIT, question);
    TExpr a = Convert(yes, type, TConversion::IMPLICIT, question);
    TExpr b = Convert(no, type, TConversion::IMPLICIT, question);
    RequireSelect(m_Helpers, type);
    return Combine(type, "t_select(" + test.Text + ", " + a.Text + ", " + b.Text + ")",
                   std::max(test.Depth, Deeper(a, b)));
}

TExpr CExpressions::Bounded(TExpr value, const TToken& at) const
{
    if (value.Depth > MAX_NESTING)
        Fail(at, "nesting too deep");
    return value;
}

TExpr ToCondition(const TExpr& value, const TToken& at)
{
    // Only the shape is restricted; ints and floats become bools, so 0.5 counts as true. A vector
    // is refused, because it holds no single answer.
    if (value.Type.Kind() != CType::SCALAR)
        Fail(at, "type mismatch: a condition must be a scalar, not '" + value.Type.CgName() + "'");
    return Convert(value, CType::Scalar(CType::BOOL), TConversion::IMPLICIT, at);
}

} // namespace Orna::Cg
