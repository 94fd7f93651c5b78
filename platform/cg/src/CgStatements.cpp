// CTranslator: the statements of function bodies.
#include "CgTranslator.h"

#include "CgKeywords.h"

namespace Orna::Cg {

namespace {

std::string Indent(int level)
{
    return std::string(static_cast<size_t>(level) * 4, ' ');
}

} // namespace

// Translates one statement into lines of GLSL, choosing the method by the first token, which stays
// unread for that method to consume. An expression is what remains when no other form matches, so
// new statement forms must be tested before it.
std::string CTranslator::Statement(int indent)
{
    // Nested statements come back through here, so this one counter bounds the recursion of
    // blocks, branches and loops.
    CTokenReader::CNesting nesting(m_Reader);
    const TToken& token = m_Reader.Peek();
    if (token.Is("{"))
        return Block(indent, true);
    // An empty statement leaves no text behind. Body still puts braces around it, so "while (x);"
    // keeps a valid body.
    if (m_Reader.Accept(";"))
        return "";
    if (token.Is("if"))
        return If(indent);
    if (token.Is("for"))
        return For(indent);
    if (token.Is("while"))
        return While(indent);
    if (token.Is("do"))
        return Do(indent);
    if (token.Is("return"))
        return Return(indent);
    if (token.Is("break") || token.Is("continue"))
        return Jump(indent);
    if (token.Is("discard"))
        return Discard(indent);
    if (token.Is("typedef") || token.Is("struct"))
        Fail(token, "unsupported feature: '" + token.Text + "' inside a function");
    // Tested before declarations and expressions, so that such a word is refused as unsupported
    // and not read as an ordinary name.
    if (token.Kind == TToken::IDENTIFIER && IsUnsupportedWord(token.Text))
        RefuseWord(token);
    if (StartsDeclaration())
        return Declaration(indent, ";\n");
    std::string text = Indent(indent) + m_Expressions.Parse().Text + ";\n";
    m_Reader.Expect(";");
    return text;
}

// With `scope` false the block opens no scope of its own, and its variables go into the one the
// caller has open.
std::string CTranslator::Block(int indent, bool scope)
{
    m_Reader.Expect("{");
    if (scope)
        m_Scopes.Push();
    std::string text = Indent(indent) + "{\n";
    while (!m_Reader.Accept("}"))
    {
        // The END token cannot match, so this Expect reports the missing brace at the end of the
        // input instead of passing the end on to Statement.
        if (m_Reader.Peek().Kind == TToken::END)
            m_Reader.Expect("}");
        text += Statement(indent + 1);
    }
    if (scope)
        m_Scopes.Pop();
    return text + Indent(indent) + "}\n";
}

// Gives the branch of an if or the body of a loop braces and a scope even when the source has a
// single statement there. A variable declared in that statement is thus gone after it, in the Cg
// scopes as in the GLSL text.
std::string CTranslator::Body(int indent)
{
    if (m_Reader.Peek().Is("{"))
        return Block(indent, true);
    m_Scopes.Push();
    std::string text = Indent(indent) + "{\n" + Statement(indent + 1) + Indent(indent) + "}\n";
    m_Scopes.Pop();
    return text;
}

// A type name alone does not decide: "float4 c" starts a declaration, while "float4(1, 0, 0, 1)"
// is an expression, so the next token must be an identifier too. The qualifiers uniform, in and
// out count as a start so that Declaration can refuse them with its own message.
bool CTranslator::StartsDeclaration() const
{
    const TToken& token = m_Reader.Peek();
    CType type;
    if (token.Is("const") || token.Is("static") || token.Is("uniform") || token.Is("in") || token.Is("out"))
        return true;
    return token.Kind == TToken::IDENTIFIER && m_Scopes.FindType(token.Text, type) &&
           m_Reader.Peek(1).Kind == TToken::IDENTIFIER;
}

// Translates a declaration with all its declarators and consumes the semicolon. `end` is what
// closes the text: a statement passes ";\n", and a for header passes nothing because For writes
// the separator itself. "float a, b[2];" becomes "float cga, cgb[2];".
std::string CTranslator::Declaration(int indent, const char* end)
{
    const TToken& start = m_Reader.Peek();
    TQualifiers qualifiers = ParseQualifiers();
    // A static const local is a const local: the program never changes it, so it needs no storage of its own.
    if ((qualifiers.Static && !qualifiers.Const) || qualifiers.Uniform || qualifiers.In || qualifiers.Out)
        Fail(start, "unsupported feature: '" + start.Text + "' local variables");
    CType type = ParseType();
    if (type.HoldsSampler() || type.Kind() == CType::VOID)
        Fail(start, "type mismatch: a local variable cannot be '" + type.CgName() + "'");
    // GLSL gives each declarator its own array size, so the declaration names the element type.
    std::string text = Indent(indent) + (type.Kind() == CType::ARRAY ? type.Element() : type).GlslName() + " ";
    bool first = true;
    do
    {
        const TToken& name = DeclaredName();
        // The prefix keeps Cg names apart from GLSL's own words: a variable called vec2 is written
        // as cgvec2.
        TVariable variable{ArraySuffix(type, name, true), "cg" + name.Text, !qualifiers.Const, {}};
        std::string initial;
        if (m_Reader.Peek().Is("="))
        {
            const TToken& assign = m_Reader.Next();
            TExpr value = m_Initializers.Parse(variable.Type, assign);
            initial = " = " + value.Text;
            // Kept for const variables only, since the value of a writable one may change after
            // its declaration.
            if (qualifiers.Const)
                variable.Constant = value.Constant;
        }
        // Checked after the initial value has been parsed, so an array without a size is refused
        // only if its type still has none by then.
        if (variable.Type.Kind() == CType::ARRAY && variable.Type.ArraySize() == 0)
            Fail(name, "type mismatch: the array '" + name.Text + "' has no size");
        std::string size =
            variable.Type.Kind() == CType::ARRAY ? "[" + std::to_string(variable.Type.ArraySize()) + "]" : "";
        text += (first ? "" : ", ") + variable.Glsl + size + initial;
        first = false;
        // The name enters the scope after its own initial value was parsed, so it is not yet
        // visible there, but later declarators of the same statement can use it.
        if (!m_Scopes.Declare(name.Text, variable))
            Fail(name, "redefinition of '" + name.Text + "'");
    } while (m_Reader.Accept(","));
    m_Reader.Expect(";");
    return text + end;
}

std::string CTranslator::If(int indent)
{
    m_Reader.Expect("if");
    m_Reader.Expect("(");
    std::string text = Indent(indent) + "if (" + m_Expressions.ParseCondition().Text + ")\n";
    m_Reader.Expect(")");
    text += Body(indent);
    // A nested if takes a following else before the outer one sees it, and the braces from Body
    // keep that pairing in the GLSL text.
    if (m_Reader.Accept("else"))
        text += Indent(indent) + "else\n" + Body(indent);
    return text;
}

std::string CTranslator::For(int indent)
{
    m_Reader.Expect("for");
    m_Reader.Expect("(");
    // This scope covers the header and the body, so the loop variable ends with the loop. Body
    // opens a further scope inside it, where the variable may be shadowed.
    m_Scopes.Push();
    std::string init;
    // Declaration has already consumed the first semicolon, so only the other branch expects one.
    if (StartsDeclaration())
        init = Declaration(0, "");
    else
    {
        if (!m_Reader.Peek().Is(";"))
            init = m_Expressions.Parse().Text;
        m_Reader.Expect(";");
    }
    // Each part of the header may be empty: "for (;;)" comes out as "for (; ; )".
    std::string condition = m_Reader.Peek().Is(";") ? "" : m_Expressions.ParseCondition().Text;
    m_Reader.Expect(";");
    std::string step = m_Reader.Peek().Is(")") ? "" : m_Expressions.Parse().Text;
    m_Reader.Expect(")");
    // Counts the loops around the current statement for Jump. It is a depth and not a flag, so
    // that break is still accepted in an outer loop after an inner one has ended.
    ++m_Loops;
    std::string body = Body(indent);
    --m_Loops;
    m_Scopes.Pop();
    return Indent(indent) + "for (" + init + "; " + condition + "; " + step + ")\n" + body;
}

std::string CTranslator::While(int indent)
{
    m_Reader.Expect("while");
    m_Reader.Expect("(");
    std::string text = Indent(indent) + "while (" + m_Expressions.ParseCondition().Text + ")\n";
    m_Reader.Expect(")");
    ++m_Loops;
    text += Body(indent);
    --m_Loops;
    return text;
}

std::string CTranslator::Do(int indent)
{
    m_Reader.Expect("do");
    ++m_Loops;
    std::string body = Body(indent);
    --m_Loops;
    m_Reader.Expect("while");
    m_Reader.Expect("(");
    // The scope of the body is closed by now, so the condition cannot use variables declared
    // inside the loop.
    std::string condition = m_Expressions.ParseCondition().Text;
    m_Reader.Expect(")");
    m_Reader.Expect(";");
    return Indent(indent) + "do\n" + body + Indent(indent) + "while (" + condition + ");\n";
}

std::string CTranslator::Return(int indent)
{
    const TToken& keyword = m_Reader.Next();
    if (m_Reader.Accept(";"))
    {
        if (m_Result.Kind() != CType::VOID)
            Fail(keyword, "type mismatch: the function must return a '" + m_Result.CgName() + "'");
        return Indent(indent) + "return;\n";
    }
    if (m_Result.Kind() == CType::VOID)
        Fail(keyword, "type mismatch: a 'void' function cannot return a value");
    // The value is converted to the declared result type here, and a failed conversion is reported
    // at the return keyword.
    TExpr value = Convert(m_Expressions.Parse(), m_Result, TConversion::IMPLICIT, keyword);
    m_Reader.Expect(";");
    return Indent(indent) + "return " + value.Text + ";\n";
}

std::string CTranslator::Jump(int indent)
{
    const TToken& keyword = m_Reader.Next();
    if (m_Loops == 0)
        Fail(keyword, "syntax error: '" + keyword.Text + "' outside a loop");
    m_Reader.Expect(";");
    return Indent(indent) + keyword.Text + ";\n";
}

std::string CTranslator::Discard(int indent)
{
    const TToken& keyword = m_Reader.Next();
    // Discard drops a fragment, so it has no meaning in the vertex profile.
    if (m_Profile == CG_PROFILE_GLSLV)
        m_StageRefusals.Refuse(keyword, "unsupported feature: 'discard' in vertex programs");
    m_Reader.Expect(";");
    return Indent(indent) + "discard;\n";
}

} // namespace Orna::Cg
