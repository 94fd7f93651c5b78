#include "CgTranslator.h"

#include "CgKeywords.h"

#include <set>

namespace Orna::Cg {

namespace {

const int MAX_TEXTURE_UNIT = 15;

std::string Indent(int level)
{
    return std::string(static_cast<size_t>(level) * 4, ' ');
}

TParameter::TKind ParameterKind(const CType& type)
{
    if (type.IsSampler())
        return TParameter::SAMPLER;
    if (type.Kind() == CType::MATRIX)
        return TParameter::MATRIX;
    if (type.Base() == CType::INT)
        return TParameter::INT;
    return type.Base() == CType::BOOL ? TParameter::BOOL : TParameter::FLOAT;
}

// The unit of a TEXUNITn semantic, -1 for none; fails for any other semantic.
int TextureUnit(const TToken& at, const CType& type, const std::string& semantic)
{
    if (semantic.empty())
        return -1;
    const std::string prefix = "TEXUNIT";
    std::string number = semantic.substr(std::min(prefix.size(), semantic.size()));
    bool digits = !number.empty() && number.size() <= 2 && number.find_first_not_of("0123456789") == std::string::npos;
    if (!type.IsSampler() || semantic.compare(0, prefix.size(), prefix) != 0 || !digits ||
        std::stoi(number) > MAX_TEXTURE_UNIT)
        Fail(at, "unsupported semantic '" + semantic + "' for the uniform '" + at.Text + "'");
    return std::stoi(number);
}

} // namespace

CTranslator::CTranslator(std::vector<TToken> tokens, CGprofile profile, const std::string& entry)
    : m_Reader(std::move(tokens)), m_Expressions(m_Reader, m_Scopes, m_Intrinsics), m_EntryPoint(profile),
      m_Profile(profile), m_Entry(entry)
{
}

void CTranslator::Run()
{
    while (m_Reader.Peek().Kind != TToken::END)
        Global();
    if (!m_HasEntry)
        Fail(m_Reader.Peek(), "unknown identifier '" + m_Entry + "': the program has no entry function");
    AssignTextureUnits();
    m_Glsl = "#version 120\n" + m_Intrinsics.Helpers() + m_Code +
             m_EntryPoint.Main("fn_" + m_Entry, m_Prologue, m_EntryName);
}

void CTranslator::Global()
{
    if (m_Reader.Accept(";"))
        return;
    if (m_Reader.Peek().Is("struct"))
        return StructDefinition();
    TQualifiers qualifiers = ParseQualifiers();
    CType type = ParseType();
    const TToken& name = DeclaredName();
    if (m_Reader.Peek().Is("("))
        Function(type, name);
    else
        GlobalVariables(qualifiers, type, name);
}

CTranslator::TQualifiers CTranslator::ParseQualifiers()
{
    TQualifiers qualifiers;
    for (;;)
    {
        if (m_Reader.Accept("uniform") || m_Reader.Accept("extern"))
            qualifiers.Uniform = true;
        else if (m_Reader.Accept("static"))
            qualifiers.Static = true;
        else if (m_Reader.Accept("const"))
            qualifiers.Const = true;
        else if (m_Reader.Accept("in"))
            qualifiers.In = true;
        else if (m_Reader.Accept("out"))
            qualifiers.Out = true;
        else if (m_Reader.Accept("inout"))
            qualifiers.In = qualifiers.Out = true;
        else if (!m_Reader.Accept("inline"))
            return qualifiers;
    }
}

CType CTranslator::ParseType()
{
    const TToken& token = m_Reader.Peek();
    CType type;
    if (token.Kind != TToken::IDENTIFIER)
        m_Reader.Unexpected();
    if (IsUnsupportedWord(token.Text))
        Fail(token, "unsupported feature: '" + token.Text + "'");
    if (IsKeyword(token.Text))
        m_Reader.Unexpected();
    if (!m_Scopes.FindType(token.Text, type))
        Fail(token, "unknown identifier '" + token.Text + "'");
    m_Reader.Next();
    return type;
}

const TToken& CTranslator::DeclaredName()
{
    const TToken& name = m_Reader.ExpectIdentifier();
    CType type;
    if (IsUnsupportedWord(name.Text))
        Fail(name, "unsupported feature: '" + name.Text + "'");
    if (IsKeyword(name.Text) || m_Scopes.FindType(name.Text, type))
        Fail(name, "syntax error: unexpected '" + name.Text + "'");
    return name;
}

std::string CTranslator::ParseSemantic()
{
    if (!m_Reader.Accept(":"))
        return "";
    const TToken& semantic = m_Reader.ExpectIdentifier();
    if (IsUnsupportedWord(semantic.Text))
        Fail(semantic, "unsupported feature: '" + semantic.Text + "'");
    return NormalSemantic(semantic.Text);
}

void CTranslator::RefuseArray()
{
    if (m_Reader.Peek().Is("["))
        Fail(m_Reader.Peek(), "unsupported feature: arrays");
}

void CTranslator::StructDefinition()
{
    m_Reader.Expect("struct");
    const TToken& name = DeclaredName();
    m_Reader.Expect("{");
    TStruct definition;
    definition.Name = name.Text;
    while (!m_Reader.Accept("}"))
    {
        CType type = ParseType();
        if (!type.IsNumeric() && type.Kind() != CType::STRUCT)
            Fail(m_Reader.Peek(), "type mismatch: a struct member cannot be a '" + type.CgName() + "'");
        do
        {
            const TToken& member = DeclaredName();
            RefuseArray();
            if (definition.Find(member.Text))
                Fail(member, "redefinition of '" + member.Text + "'");
            definition.Members.push_back({member.Text, type, ParseSemantic(), member.File, member.Line, member.Column});
        } while (m_Reader.Accept(","));
        m_Reader.Expect(";");
    }
    m_Reader.Expect(";");
    if (definition.Members.empty())
        Fail(name, "type mismatch: the struct '" + name.Text + "' has no members");
    TStruct* added = m_Scopes.AddStruct(name.Text);
    *added = definition;
    m_Code += "struct " + CType::Struct(added).GlslName() + "\n{\n";
    for (const TMember& member : added->Members)
        m_Code += "    " + member.Type.GlslName() + " cg" + member.Name + ";\n";
    m_Code += "};\n";
}

void CTranslator::GlobalVariables(const TQualifiers& qualifiers, const CType& type, const TToken& first)
{
    const TToken* name = &first;
    for (;;)
    {
        RefuseArray();
        std::string semantic = ParseSemantic();
        bool uniform = !qualifiers.Static && !qualifiers.Const;
        TVariable variable{type, "cg" + name->Text, !qualifiers.Const};
        if (type.Kind() == CType::VOID)
            Fail(*name, "type mismatch: a variable cannot be 'void'");
        if (qualifiers.In || qualifiers.Out)
            Fail(first, "unsupported feature: global varying variables");
        if (uniform)
        {
            variable.Glsl = AddUniform(*name, type, semantic);
            variable.Writable = false;
            m_Code += "uniform " + type.GlslName() + " " + variable.Glsl + ";\n";
        }
        else if (type.IsSampler())
            Fail(*name, "type mismatch: sampler variables must be uniform");
        else
            m_Code += type.GlslName() + " " + variable.Glsl + ";\n";
        if (m_Reader.Peek().Is("="))
        {
            const TToken& assign = m_Reader.Next();
            if (uniform)
                Fail(assign, "unsupported feature: initial values of uniforms");
            TExpr value = Convert(m_Expressions.ParseAssignment(), type, TConversion::IMPLICIT, assign);
            m_Prologue += "    " + variable.Glsl + " = " + value.Text + ";\n";
        }
        if (!m_Scopes.Declare(name->Text, variable))
            Fail(*name, "redefinition of '" + name->Text + "'");
        if (!m_Reader.Accept(","))
            break;
        name = &DeclaredName();
    }
    m_Reader.Expect(";");
}

void CTranslator::Function(const CType& result, const TToken& name)
{
    bool entry = name.Text == m_Entry;
    if (entry && m_HasEntry)
        Fail(name, "redefinition of '" + name.Text + "'");
    TFunction function{"fn_" + name.Text, result, {}};
    std::string uniforms;
    std::string parameters;
    m_Scopes.Push();
    m_Reader.Expect("(");
    if (m_Reader.Peek().Is("void") && m_Reader.Peek(1).Is(")"))
        m_Reader.Next();
    if (!m_Reader.Peek().Is(")"))
    {
        do
            parameters += (parameters.empty() ? "" : ", ") + Parameter(entry, uniforms, function);
        while (m_Reader.Accept(","));
    }
    m_Reader.Expect(")");
    std::string semantic = ParseSemantic();
    if (!m_Reader.Peek().Is("{"))
        Fail(m_Reader.Peek(), "unsupported feature: function declarations without a body");
    if (const std::vector<TFunction>* overloads = m_Scopes.FindFunctions(name.Text))
    {
        for (const TFunction& other : *overloads)
        {
            bool same = other.Parameters.size() == function.Parameters.size();
            for (size_t i = 0; same && i < other.Parameters.size(); ++i)
                same = other.Parameters[i].Type == function.Parameters[i].Type;
            if (same)
                Fail(name, "redefinition of '" + name.Text + "'");
        }
    }
    m_Result = result;
    m_Code += uniforms + result.GlslName() + " " + function.Glsl + "(" + parameters + ")\n" + Block(0, false);
    m_Scopes.Pop();
    m_Scopes.AddFunction(name.Text, function);
    if (entry)
    {
        m_EntryPoint.SetResult(name, result, semantic);
        m_HasEntry = true;
        m_EntryName = name;
    }
}

std::string CTranslator::Parameter(bool entry, std::string& uniforms, TFunction& function)
{
    TQualifiers qualifiers = ParseQualifiers();
    CType type = ParseType();
    const TToken& name = DeclaredName();
    RefuseArray();
    std::string semantic = ParseSemantic();
    if (m_Reader.Peek().Is("="))
        Fail(m_Reader.Peek(), "unsupported feature: default values of parameters");
    TFunctionParameter parameter{type, TFunctionParameter::IN};
    if (qualifiers.Out)
        parameter.Direction = qualifiers.In ? TFunctionParameter::INOUT : TFunctionParameter::OUT;
    if (type.Kind() == CType::VOID || (type.IsSampler() && parameter.Direction != TFunctionParameter::IN))
        Fail(name, std::string("type mismatch: a parameter cannot be '") + (qualifiers.Out ? "out " : "") +
                       type.CgName() + "'");
    bool writable = !type.IsSampler() && !qualifiers.Const;
    if (!m_Scopes.Declare(name.Text, {type, "cg" + name.Text, writable}))
        Fail(name, "redefinition of '" + name.Text + "'");
    function.Parameters.push_back(parameter);
    if (entry && (qualifiers.Uniform || type.IsSampler()))
    {
        std::string glsl = AddUniform(name, type, semantic);
        uniforms += "uniform " + type.GlslName() + " " + glsl + ";\n";
        m_EntryPoint.AddUniform(glsl);
    }
    else if (entry)
    {
        if (parameter.Direction == TFunctionParameter::INOUT)
            Fail(name, "unsupported feature: 'inout' parameters of the entry function");
        m_EntryPoint.AddVarying(name, type, qualifiers.Out, semantic);
    }
    const char* direction = parameter.Direction == TFunctionParameter::OUT     ? "out "
                            : parameter.Direction == TFunctionParameter::INOUT ? "inout "
                                                                               : "";
    return direction + type.GlslName() + " cg" + name.Text;
}

std::string CTranslator::AddUniform(const TToken& name, const CType& type, const std::string& semantic)
{
    if (!type.IsNumeric() && !type.IsSampler())
        Fail(name, "unsupported feature: uniforms of type '" + type.CgName() + "'");
    for (const TParameter& other : m_Parameters)
    {
        if (other.Name == name.Text)
            Fail(name, "redefinition of the uniform '" + name.Text + "'");
    }
    TParameter parameter;
    parameter.Name = name.Text;
    parameter.GlslName = (m_Profile == CG_PROFILE_GLSLV ? "vs_" : "fs_") + name.Text;
    parameter.Kind = ParameterKind(type);
    parameter.Rows = type.Kind() == CType::MATRIX ? type.Rows() : 1;
    parameter.Columns = type.IsSampler() ? 1 : type.Size();
    parameter.TextureUnit = TextureUnit(name, type, semantic);
    parameter.Values.assign(static_cast<size_t>(parameter.Rows * parameter.Columns), 0.0f);
    m_Parameters.push_back(parameter);
    return parameter.GlslName;
}

void CTranslator::AssignTextureUnits()
{
    std::set<int> taken;
    for (const TParameter& parameter : m_Parameters)
    {
        if (parameter.Kind == TParameter::SAMPLER && parameter.TextureUnit >= 0)
            taken.insert(parameter.TextureUnit);
    }
    int next = 0;
    for (TParameter& parameter : m_Parameters)
    {
        if (parameter.Kind != TParameter::SAMPLER || parameter.TextureUnit >= 0)
            continue;
        while (taken.count(next))
            ++next;
        parameter.TextureUnit = next++;
    }
}

std::string CTranslator::Statement(int indent)
{
    CTokenReader::CNesting nesting(m_Reader);
    const TToken& token = m_Reader.Peek();
    if (token.Is("{"))
        return Block(indent, true);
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
    if (token.Kind == TToken::IDENTIFIER && IsUnsupportedWord(token.Text))
        Fail(token, "unsupported feature: '" + token.Text + "'");
    if (StartsDeclaration())
        return Declaration(indent, ";\n");
    std::string text = Indent(indent) + m_Expressions.Parse().Text + ";\n";
    m_Reader.Expect(";");
    return text;
}

std::string CTranslator::Block(int indent, bool scope)
{
    m_Reader.Expect("{");
    if (scope)
        m_Scopes.Push();
    std::string text = Indent(indent) + "{\n";
    while (!m_Reader.Accept("}"))
    {
        if (m_Reader.Peek().Kind == TToken::END)
            m_Reader.Expect("}");
        text += Statement(indent + 1);
    }
    if (scope)
        m_Scopes.Pop();
    return text + Indent(indent) + "}\n";
}

std::string CTranslator::Body(int indent)
{
    if (m_Reader.Peek().Is("{"))
        return Block(indent, true);
    m_Scopes.Push();
    std::string text = Indent(indent) + "{\n" + Statement(indent + 1) + Indent(indent) + "}\n";
    m_Scopes.Pop();
    return text;
}

bool CTranslator::StartsDeclaration() const
{
    const TToken& token = m_Reader.Peek();
    CType type;
    if (token.Is("const") || token.Is("static") || token.Is("uniform") || token.Is("in") || token.Is("out"))
        return true;
    return token.Kind == TToken::IDENTIFIER && m_Scopes.FindType(token.Text, type) &&
           m_Reader.Peek(1).Kind == TToken::IDENTIFIER;
}

std::string CTranslator::Declaration(int indent, const char* end)
{
    const TToken& start = m_Reader.Peek();
    TQualifiers qualifiers = ParseQualifiers();
    if (qualifiers.Static || qualifiers.Uniform || qualifiers.In || qualifiers.Out)
        Fail(start, "unsupported feature: '" + start.Text + "' local variables");
    CType type = ParseType();
    if (type.IsSampler() || type.Kind() == CType::VOID)
        Fail(start, "type mismatch: a local variable cannot be '" + type.CgName() + "'");
    std::string text = Indent(indent) + type.GlslName() + " ";
    std::vector<std::pair<std::string, TVariable>> declared;
    do
    {
        const TToken& name = DeclaredName();
        RefuseArray();
        TVariable variable{type, "cg" + name.Text, !qualifiers.Const};
        text += (declared.empty() ? "" : ", ") + variable.Glsl;
        if (m_Reader.Peek().Is("="))
        {
            const TToken& assign = m_Reader.Next();
            text += " = " + Convert(m_Expressions.ParseAssignment(), type, TConversion::IMPLICIT, assign).Text;
        }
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
    if (m_Reader.Accept("else"))
        text += Indent(indent) + "else\n" + Body(indent);
    return text;
}

std::string CTranslator::For(int indent)
{
    m_Reader.Expect("for");
    m_Reader.Expect("(");
    m_Scopes.Push();
    std::string init;
    if (StartsDeclaration())
        init = Declaration(0, "");
    else
    {
        if (!m_Reader.Peek().Is(";"))
            init = m_Expressions.Parse().Text;
        m_Reader.Expect(";");
    }
    std::string condition = m_Reader.Peek().Is(";") ? "" : m_Expressions.ParseCondition().Text;
    m_Reader.Expect(";");
    std::string step = m_Reader.Peek().Is(")") ? "" : m_Expressions.Parse().Text;
    m_Reader.Expect(")");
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

} // namespace Orna::Cg
