/*
 * Drives the translation from Cg tokens to one GLSL text. Run reads global declarations until the
 * tokens end: structs, globals and uniforms are written to m_Code at once, initial values of
 * static and const globals go to m_Prologue, and function texts are kept by Id. Only then are
 * calls checked, reached functions chosen, texture units given out and the parts joined. The
 * parsing methods share m_Reader and consume tokens as they go, so the order of their calls is the
 * grammar. Fail does not return, so the code behind a check may rely on it.
 */
#include "CgTranslator.h"

#include "CgKeywords.h"
#include "CgStateBindings.h"

namespace Orna::Cg {

// Members are built in the order the header declares them, not in the order of this list.
// m_Scopes, m_Helpers and m_StageRefusals must stay declared above m_Intrinsics and m_Expressions,
// which receive them here.
CTranslator::CTranslator(std::vector<TToken> tokens, CGprofile profile, const std::string& entry)
    : m_Reader(std::move(tokens)), m_Intrinsics(profile, m_Helpers, m_StageRefusals),
      m_Expressions(m_Reader, m_Scopes, m_Intrinsics, m_Helpers), m_Initializers(m_Reader, m_Expressions),
      m_Uniforms(profile), m_EntryPoint(profile, m_Uniforms), m_Profile(profile), m_Entry(entry)
{
}

void CTranslator::Run()
{
    TToken at;
    std::string message;
    while (m_Reader.Peek().Kind != TToken::END)
    {
        Global();
        // Outside function bodies (in the initial values of globals) every call runs.
        if (m_StageRefusals.Take(at, message))
            Fail(at, message);
    }
    if (!m_HasEntry)
        Fail(m_Reader.Peek(), "unknown identifier '" + m_Entry + "': the program has no entry function");
    // Calls still held by the expression parser join those made outside functions. This must
    // happen before ReachableFunctions, which counts initial values of globals as callers too.
    std::vector<CExpressions::TCall> calls = m_Expressions.TakeCalls();
    m_OtherCalls.insert(m_OtherCalls.end(), calls.begin(), calls.end());
    CheckCalls();
    std::vector<bool> reachable = ReachableFunctions();
    std::string functions;
    for (size_t id = 0; id < reachable.size(); ++id)
    {
        if (!reachable[id])
            continue;
        // The table of refusals can be shorter than the list of Ids. What a function uses that the
        // stage lacks becomes an error only here, so a function meant for another stage may stand
        // in the source as long as nothing reached calls it.
        if (id < m_FunctionRefusals.size() && m_FunctionRefusals[id].Take(at, message))
            Fail(at, message);
        functions += FunctionCode(static_cast<int>(id));
    }
    // Units can be given out only when all uniforms are known, because a sampler declared late may
    // claim its unit by a semantic.
    m_Uniforms.AssignTextureUnits();
    std::string main = m_EntryPoint.Main("fn_" + m_Entry, m_Prologue, m_EntryName);
    // GLSL needs this order: #version first, #extension lines before other code, then structs,
    // globals and uniforms ahead of the functions that name them.
    m_Glsl = "#version 120\n" + m_Helpers.Extensions() + m_Helpers.Text() + m_Code + functions + main;
}

// Grows the table on demand, so an Id without code yet gives an empty string. The reference holds
// only until a call with a higher Id makes the vector grow.
std::string& CTranslator::FunctionCode(int id)
{
    auto index = static_cast<size_t>(id);
    if (m_FunctionCode.size() <= index)
        m_FunctionCode.resize(index + 1);
    return m_FunctionCode[index];
}

void CTranslator::Global()
{
    if (m_Reader.Accept(";"))
        return;
    const TToken& start = m_Reader.Peek();
    if (start.Is("struct"))
        return StructDefinition();
    if (start.Is("typedef"))
        return Typedef();
    // The word is refused only when an identifier follows it; otherwise it is parsed like any
    // other type name.
    if (start.Kind == TToken::IDENTIFIER && IsGeometryPrimitive(start.Text) &&
        m_Reader.Peek(1).Kind == TToken::IDENTIFIER)
        Fail(start, "unsupported feature: geometry programs ('" + start.Text + "')");
    TQualifiers qualifiers = ParseQualifiers();
    CType type = ParseType();
    const TToken& name = DeclaredName();
    // Only the token behind the name tells a function from a variable. A function is not handed
    // the qualifiers, so words such as static before it are read and dropped.
    if (m_Reader.Peek().Is("("))
        Function(type, name);
    else
        GlobalVariables(qualifiers, type, name);
}

// Takes the words in any order and accepts repeats. inout sets both In and Out, and inline is
// consumed without a trace; the first token that is no qualifier ends the loop unread.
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
    // Unsupported words are tested before keywords so that they get their own message instead of a
    // plain syntax error.
    if (IsUnsupportedWord(token.Text))
        RefuseWord(token);
    if (IsKeyword(token.Text))
        m_Reader.Unexpected();
    if (!m_Scopes.FindType(token.Text, type))
        Fail(token, "unknown identifier '" + token.Text + "'");
    // Enabled where the type is named, so a struct member or a typedef of this sampler turns the
    // extension on as well.
    if (type.Kind() == CType::SAMPLERRECT)
        m_Helpers.Enable("GL_ARB_texture_rectangle");
    m_Reader.Next();
    return type;
}

const TToken& CTranslator::DeclaredName()
{
    const TToken& name = m_Reader.ExpectIdentifier();
    CType type;
    if (IsUnsupportedWord(name.Text))
        RefuseWord(name);
    // A name that is already a type cannot be declared again as a variable, member or function.
    if (IsKeyword(name.Text) || m_Scopes.FindType(name.Text, type))
        Fail(name, "syntax error: unexpected '" + name.Text + "'");
    return name;
}

CType CTranslator::ArraySuffix(const CType& type, const TToken& name, bool mayOmitSize)
{
    if (!m_Reader.Peek().Is("["))
        return type;
    const TToken& bracket = m_Reader.Next();
    int size = 0;
    // With mayOmitSize, empty brackets give size 0, which stands for "not known yet". The caller
    // must reject an array whose size is still 0 after its initial value is read.
    if (!m_Reader.Peek().Is("]") || !mayOmitSize)
    {
        TExpr value = m_Expressions.ParseAssignment();
        if (!value.Literal || value.Type.Base() != CType::INT)
            Fail(bracket, "type mismatch: the size of an array must be a constant int");
        // The range is tested before the cast to int below, so the cast cannot overflow.
        if (value.Value < 1 || value.Value > MAX_ARRAY_SIZE)
            Fail(bracket, "the size of an array must lie between 1 and " + std::to_string(MAX_ARRAY_SIZE));
        size = static_cast<int>(value.Value);
    }
    m_Reader.Expect("]");
    // The first test catches an array hidden in a typedef: after typedef float T[3], the
    // declaration T x[2] is refused. CType has room for one dimension only.
    if (type.Kind() == CType::ARRAY || m_Reader.Peek().Is("["))
        Fail(bracket, "unsupported feature: arrays of arrays");
    if (type.HoldsSampler())
        Fail(bracket, "unsupported feature: arrays of samplers");
    if (type.Kind() == CType::VOID)
        Fail(name, "type mismatch: an array cannot hold 'void'");
    // The largest array of float4x4 holds 4096 * 16 = 65536 values, exactly the limit, so only
    // arrays of structs can exceed it: a struct of 17 floats 4096 times makes 69632.
    CType array = CType::Array(type, size);
    if (array.Scalars() > MAX_SCALARS)
        Fail(name, "'" + name.Text + "' holds more than " + std::to_string(MAX_SCALARS) + " values");
    return array;
}

std::string CTranslator::ParseSemantic()
{
    if (!m_Reader.Accept(":"))
        return "";
    const TToken& semantic = m_Reader.ExpectIdentifier();
    if (semantic.Is("register") && m_Reader.Accept("("))
    {
        // register(s0) binds a sampler to a texture unit; register(c0) names a constant register, which GLSL has
        // not: such a uniform is set by its name.
        std::string binding = "register(" + NormalSemantic(m_Reader.ExpectIdentifier().Text) + ")";
        m_Reader.Expect(")");
        return binding;
    }
    if (IsUnsupportedWord(semantic.Text))
        RefuseWord(semantic);
    // The word state without a dot is an ordinary semantic. A path is put together piece by piece
    // without NormalSemantic, so it keeps the case of the source.
    if (semantic.Text != "state" || !m_Reader.Peek().Is("."))
        return NormalSemantic(semantic.Text);
    std::string path = semantic.Text;
    while (m_Reader.Peek().Is(".") || m_Reader.Peek().Is("["))
    {
        if (m_Reader.Accept("."))
        {
            path += "." + m_Reader.ExpectIdentifier().Text;
            continue;
        }
        m_Reader.Next();
        // An index must be a literal integer, because the path is looked up as text and no
        // expression is evaluated in it.
        if (m_Reader.Peek().Kind != TToken::INTEGER)
            m_Reader.Unexpected();
        path += "[" + m_Reader.Next().Text + "]";
        m_Reader.Expect("]");
    }
    return path;
}

// Gives the GLSL expression that stands for the uniform wherever it is used. The conversion is an
// explicit one, so a uniform may take part of a state: a float4 state bound to a float3 becomes
// vec3(...).
std::string CTranslator::StateBinding(const TToken& at, const CType& type, const std::string& path) const
{
    TStateBinding binding;
    if (!FindStateBinding(path, binding))
        Fail(at, "unsupported semantic '" + path + "' for the uniform '" + at.Text + "'");
    if (!CanConvert(binding.Type, type, TConversion::EXPLICIT))
        Fail(at, "type mismatch: '" + path + "' is a '" + binding.Type.CgName() + "', not a '" + type.CgName() + "'");
    return ConvertText(binding.Glsl, binding.Type, type);
}

void CTranslator::StructDefinition()
{
    m_Reader.Expect("struct");
    const TToken& name = DeclaredName();
    // The name becomes a type only after its members are read, so a struct cannot contain itself:
    // its own name is still unknown there.
    DefineStruct(name, ParseStructMembers());
    m_Reader.Expect(";");
}

void CTranslator::Typedef()
{
    m_Reader.Expect("typedef");
    if (m_Reader.Accept("struct"))
    {
        // typedef struct [Tag] { ... } Name;  an untagged struct is known by the typedef name alone.
        const TToken* tag = m_Reader.Peek().Is("{") ? nullptr : &DeclaredName();
        TStruct definition = ParseStructMembers();
        // Read before DefineStruct because an untagged struct is defined under this name. With a
        // tag, the name becomes a second name for the same definition.
        const TToken& name = DeclaredName();
        const TStruct* added = DefineStruct(tag ? *tag : name, definition);
        if (tag && !m_Scopes.AddTypedef(name.Text, CType::Struct(added)))
            Fail(name, "redefinition of '" + name.Text + "'");
        m_Reader.Expect(";");
        return;
    }
    CType type = ParseType();
    const TToken& name = DeclaredName();
    type = ArraySuffix(type, name, false);
    if (!m_Scopes.AddTypedef(name.Text, type))
        Fail(name, "redefinition of '" + name.Text + "'");
    m_Reader.Expect(";");
}

TStruct CTranslator::ParseStructMembers()
{
    const TToken& open = m_Reader.Expect("{");
    TStruct definition;
    while (!m_Reader.Accept("}"))
    {
        bool uniform = m_Reader.Accept("uniform");
        CType type = ParseType();
        if (!type.IsNumeric() && !type.IsSampler() && type.Kind() != CType::STRUCT && type.Kind() != CType::ARRAY)
            Fail(m_Reader.Peek(), "type mismatch: a struct member cannot be a '" + type.CgName() + "'");
        definition.Samplers = definition.Samplers || type.HoldsSampler();
        // Declarators share the type, but each has its own array suffix and semantic. For float3
        // a, b[2]; Scalars grows by 3 and then 6 to 9, and Nesting goes from 1 to 2 because b is
        // an array.
        do
        {
            const TToken& member = DeclaredName();
            CType memberType = ArraySuffix(type, member, false);
            if (definition.Find(member.Text))
                Fail(member, "redefinition of '" + member.Text + "'");
            definition.Members.push_back(
                {member.Text, memberType, ParseSemantic(), uniform, member.File, member.Line, member.Column});
            definition.Scalars += memberType.Scalars();
            definition.Nesting = std::max(definition.Nesting, memberType.Nesting() + 1);
        } while (m_Reader.Accept(","));
        m_Reader.Expect(";");
    }
    // This also bounds how deep recursion over a type can go, as in CUniforms::AddTree.
    if (definition.Nesting > MAX_NESTING)
        Fail(open, "nesting too deep");
    if (definition.Scalars > MAX_SCALARS)
        Fail(open, "the struct holds more than " + std::to_string(MAX_SCALARS) + " values");
    return definition;
}

const TStruct* CTranslator::DefineStruct(const TToken& name, TStruct definition)
{
    // GLSL does not allow a struct without members.
    if (definition.Members.empty())
        Fail(name, "type mismatch: the struct '" + name.Text + "' has no members");
    CType existing;
    if (m_Scopes.FindType(name.Text, existing))
        Fail(name, "redefinition of '" + name.Text + "'");
    definition.Name = name.Text;
    // Types refer to a struct by this pointer and are compared by it, so the definition is copied
    // to the address that m_Scopes gives out.
    TStruct* added = m_Scopes.AddStruct(name.Text);
    *added = definition;
    m_Code += "struct " + CType::Struct(added).GlslName() + "\n{\n";
    for (const TMember& member : added->Members)
        m_Code += "    " + member.Type.GlslDeclaration("cg" + member.Name) + ";\n";
    m_Code += "};\n";
    return added;
}

void CTranslator::GlobalVariables(const TQualifiers& qualifiers, const CType& type, const TToken& first)
{
    const TToken* name = &first;
    for (;;)
    {
        CType declared = ArraySuffix(type, *name, true);
        std::string semantic = ParseSemantic();
        // A global is a uniform unless it is static or const, whether or not the word uniform is
        // written.
        bool uniform = !qualifiers.Static && !qualifiers.Const;
        TVariable variable{declared, "cg" + name->Text, !qualifiers.Const, {}};
        if (type.Kind() == CType::VOID)
            Fail(*name, "type mismatch: a variable cannot be 'void'");
        if (qualifiers.In || qualifiers.Out)
            Fail(first, "unsupported feature: global varying variables");
        if (uniform)
            GlobalUniform(*name, declared, semantic, variable);
        else if (type.HoldsSampler())
            Fail(*name, "type mismatch: sampler variables must be uniform");
        else
        {
            // GLSL 1.20 wants constant initializers for globals, so the value is assigned in the
            // prologue handed to the entry point's main, in order of declaration. For the same
            // reason a const is declared below as an ordinary GLSL variable.
            if (m_Reader.Peek().Is("="))
            {
                const TToken& assign = m_Reader.Next();
                TExpr value = m_Initializers.Parse(variable.Type, assign);
                m_Prologue += "    " + variable.Glsl + " = " + value.Text + ";\n";
                if (qualifiers.Const)
                    variable.Constant = value.Constant;
            }
            if (variable.Type.Kind() == CType::ARRAY && variable.Type.ArraySize() == 0)
                Fail(*name, "type mismatch: the array '" + name->Text + "' has no size");
            m_Code += variable.Type.GlslDeclaration(variable.Glsl) + ";\n";
        }
        // Declared after the initial value is parsed, so a variable is not yet visible in its own
        // initializer, and after GlobalUniform has settled the type and GLSL name.
        if (!m_Scopes.Declare(name->Text, variable))
            Fail(*name, "redefinition of '" + name->Text + "'");
        if (!m_Reader.Accept(","))
            break;
        name = &DeclaredName();
    }
    m_Reader.Expect(";");
}

void CTranslator::GlobalUniform(const TToken& name, CType type, const std::string& semantic, TVariable& variable)
{
    variable.Writable = false;
    // A uniform bound to a state gets no declaration and no parameter: its GLSL text is the state
    // expression itself.
    if (IsStatePath(semantic))
    {
        if (m_Reader.Peek().Is("="))
            Fail(m_Reader.Peek(), "type mismatch: a uniform bound to a state has no initial value");
        variable.Glsl = StateBinding(name, type, semantic);
        return;
    }
    TExpr initial;
    if (m_Reader.Peek().Is("="))
    {
        const TToken& assign = m_Reader.Next();
        initial = m_Initializers.Parse(type, assign);
        // The value is stored with the parameter rather than computed in GLSL, so it must be known
        // now. A sampler has no numbers to store.
        if (!initial.IsConstant() || type.HoldsSampler())
            Fail(assign, "type mismatch: the initial value of the uniform '" + name.Text + "' must be a constant");
    }
    if (type.Kind() == CType::ARRAY && type.ArraySize() == 0)
        Fail(name, "type mismatch: the array '" + name.Text + "' has no size");
    variable.Type = type;
    // In the vertex profile, float4 tint is added as vs_tint and declared as uniform vec4 vs_tint.
    // Without an initial value the pointer is null and the parameter starts at zero.
    variable.Glsl = m_Uniforms.Add(name, name.Text, type, TextureUnit(name, type, semantic),
                                   initial.IsConstant() ? &initial.Constant : nullptr);
    m_Code += UniformDeclaration(variable.Glsl, type);
}

} // namespace Orna::Cg
