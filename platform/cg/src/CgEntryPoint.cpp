#include "CgEntryPoint.h"

#include "CgTokenReader.h"

namespace Orna::Cg {

namespace {

const char* const DEFAULTS[] = {"0.0", "0.0", "0.0", "1.0"};

const struct
{
    bool Vertex;
    bool Output;
    const char* Semantic;
    const char* Glsl;
    int Size;
} BINDINGS[] = {
    {true, false, "POSITION", "gl_Vertex", 4},
    {true, false, "NORMAL", "gl_Normal", 3},
    {true, false, "COLOR0", "gl_Color", 4},
    {true, false, "COLOR1", "gl_SecondaryColor", 4},
    {true, true, "POSITION", "gl_Position", 4},
    {true, true, "COLOR0", "gl_FrontColor", 4},
    {true, true, "COLOR1", "gl_FrontSecondaryColor", 4},
    {false, false, "COLOR0", "gl_Color", 4},
    {false, false, "COLOR1", "gl_SecondaryColor", 4},
    {false, true, "COLOR0", "gl_FragColor", 4},
};

// The texture coordinate set of a TEXCOORDn semantic, -1 for any other.
int TexCoordSet(const std::string& semantic)
{
    const std::string prefix = "TEXCOORD";
    if (semantic.size() != prefix.size() + 1 || semantic.compare(0, prefix.size(), prefix) != 0)
        return -1;
    char digit = semantic.back();
    return digit >= '0' && digit <= '7' ? digit - '0' : -1;
}

TToken At(const TMember& member)
{
    TToken token;
    token.File = member.File;
    token.Line = member.Line;
    token.Column = member.Column;
    token.Text = member.Name;
    return token;
}

bool IsVaryingType(const CType& type)
{
    return type.IsSimple() && type.Base() == CType::FLOAT;
}

} // namespace

CEntryPoint::CEntryPoint(CGprofile profile) : m_Vertex(profile == CG_PROFILE_GLSLV)
{
}

void CEntryPoint::AddUniform(const std::string& glslName)
{
    m_Arguments.push_back(glslName);
}

void CEntryPoint::AddVarying(const TToken& name, const CType& type, bool output, const std::string& semantic)
{
    std::string temporary = "t_arg" + std::to_string(m_Arguments.size());
    std::string argument = output ? temporary : "";
    if (type.Kind() == CType::STRUCT && semantic.empty())
        AddStructVarying(type, output, temporary, argument);
    else if (semantic.empty())
        Fail(name, "missing semantic for parameter '" + name.Text + "'");
    else if (!output)
        argument = Input(name, type, semantic);
    else
    {
        m_Declarations += "    " + type.GlslName() + " " + temporary + ";\n";
        Output(name, type, semantic, temporary);
    }
    m_Arguments.push_back(argument);
}

void CEntryPoint::SetResult(const TToken& at, const CType& type, const std::string& semantic)
{
    if (type.Kind() == CType::VOID)
        return;
    m_ResultType = type.GlslName();
    std::string unused;
    if (type.Kind() == CType::STRUCT && semantic.empty())
        AddStructVarying(type, true, "t_result", unused);
    else if (semantic.empty())
        Fail(at, "missing semantic for the result of '" + at.Text + "'");
    else
        Output(at, type, semantic, "t_result");
}

std::string CEntryPoint::Main(const std::string& entry, const std::string& prologue, const TToken& at) const
{
    const char* required = m_Vertex ? "POSITION" : "COLOR";
    if (!m_Outputs.count(m_Vertex ? "POSITION" : "COLOR0"))
        Fail(at, std::string("missing semantic: no output of '") + at.Text + "' has the " + required + " semantic");
    std::string call = entry + "(";
    for (size_t i = 0; i < m_Arguments.size(); ++i)
        call += (i ? ", " : "") + m_Arguments[i];
    call += ");\n";
    std::string result = m_ResultType.empty() ? "    " : "    " + m_ResultType + " t_result = ";
    return "void main()\n{\n" + prologue + m_Declarations + result + call + m_Writes + "}\n";
}

CEntryPoint::TBinding CEntryPoint::Bind(const TToken& at, const CType& type, bool output, const std::string& semantic)
{
    if (!IsVaryingType(type))
        Fail(at, "unsupported feature: varying '" + at.Text + "' of type '" + type.CgName() + "'");
    TBinding binding;
    int set = TexCoordSet(semantic);
    if (set >= 0)
    {
        binding.Glsl = (output || !m_Vertex) ? "gl_TexCoord[" + std::to_string(set) + "]"
                                             : "gl_MultiTexCoord" + std::to_string(set);
        return binding;
    }
    for (const auto& entry : BINDINGS)
    {
        if (entry.Vertex == m_Vertex && entry.Output == output && semantic == entry.Semantic)
        {
            binding.Glsl = entry.Glsl;
            binding.Size = entry.Size;
            return binding;
        }
    }
    Fail(at, "unsupported semantic '" + semantic + "' for " + (m_Vertex ? "a vertex " : "a fragment ") +
                 (output ? "output" : "input"));
}

std::string CEntryPoint::Input(const TToken& at, const CType& type, const std::string& semantic)
{
    TBinding binding = Bind(at, type, false, semantic);
    if (type.Size() <= binding.Size)
        return ConvertText(binding.Glsl, CType::Vector(CType::FLOAT, binding.Size), type);
    std::string text = type.GlslName() + "(" + binding.Glsl;
    for (int i = binding.Size; i < type.Size(); ++i)
        text += std::string(", ") + DEFAULTS[i];
    return text + ")";
}

void CEntryPoint::Output(const TToken& at, const CType& type, const std::string& semantic, const std::string& value)
{
    TBinding binding = Bind(at, type, true, semantic);
    if (!m_Outputs.insert(semantic).second)
        Fail(at, "semantic '" + semantic + "' is bound twice");
    std::string text = value;
    if (type.Size() < 4)
    {
        text = "vec4(" + value;
        for (int i = type.Size(); i < 4; ++i)
            text += std::string(", ") + DEFAULTS[i];
        text += ")";
    }
    m_Writes += "    " + binding.Glsl + " = " + text + ";\n";
}

void CEntryPoint::AddStructVarying(const CType& type, bool output, const std::string& temporary, std::string& argument)
{
    const TStruct& definition = *type.Definition();
    std::string constructor = type.GlslName() + "(";
    for (size_t i = 0; i < definition.Members.size(); ++i)
    {
        const TMember& member = definition.Members[i];
        TToken at = At(member);
        if (member.Semantic.empty())
            Fail(at, "missing semantic for member '" + member.Name + "' of '" + definition.Name + "'");
        if (output)
            Output(at, member.Type, member.Semantic, temporary + ".cg" + member.Name);
        else
            constructor += (i ? ", " : "") + Input(at, member.Type, member.Semantic);
    }
    if (output && temporary != "t_result")
        m_Declarations += "    " + type.GlslName() + " " + temporary + ";\n";
    if (!output)
        argument = constructor + ")";
}

std::string NormalSemantic(const std::string& semantic)
{
    std::string upper;
    for (char c : semantic)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper == "COLOR" || upper == "TEXCOORD")
        upper += "0";
    return upper;
}

} // namespace Orna::Cg
