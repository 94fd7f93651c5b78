/*
 * Builds the GLSL main function that wraps a translated Cg entry function. AddUniform and
 * AddVarying collect the call's arguments in order, SetResult handles the return value, and Main
 * finally puts the text together. Each varying goes through Input or Output, which ask Bind for
 * the GLSL variable behind its semantic and fit the sizes to each other. Along the way
 * declarations, global lines and pending output writes pile up in members, so Main is right only
 * after all parameters and the result have been added.
 */
#include "CgEntryPoint.h"

#include "CgTokenReader.h"
#include "CgUniforms.h"

namespace Orna::Cg {

namespace {

// Fills missing components by position, x to w, so a position or colour without a fourth component
// gets 1.0.
const char* const DEFAULTS[] = {"0.0", "0.0", "0.0", "1.0"};
const int TEXCOORD_SETS = 8;
const int VERTEX_ATTRIBUTES = 16;
// Attributes from this number on are the texture coordinate sets: 8 is set 0 and 15 is set 7.
const int FIRST_TEXCOORD_ATTRIBUTE = 8;
const int FRAGMENT_COLORS = 4;

struct TFixed
{
    const char* Semantic;
    const char* Glsl;
    int Size;
};

// Size is the number of float components of the GLSL variable; Input and Output pad or cut values
// to it.
const TFixed VERTEX_OUTPUTS[] = {
    {"POSITION", "gl_Position", 4}, {"COLOR0", "gl_FrontColor", 4},        {"COLOR1", "gl_FrontSecondaryColor", 4},
    {"BCOL0", "gl_BackColor", 4},   {"BCOL1", "gl_BackSecondaryColor", 4}, {"PSIZE", "gl_PointSize", 1},
    {"FOG", "gl_FogFragCoord", 1}};
const TFixed FRAGMENT_INPUTS[] = {{"COLOR0", "gl_Color", 4},       {"COLOR1", "gl_SecondaryColor", 4},
                                  {"POSITION", "gl_FragCoord", 4}, {"WPOS", "gl_FragCoord", 4},
                                  {"FOG", "gl_FogFragCoord", 1},   {"FACE", "(gl_FrontFacing ? 1.0 : -1.0)", 1}};
const TFixed FRAGMENT_OUTPUTS[] = {{"DEPTH", "gl_FragDepth", 1}};

// The vertex attributes that the fixed pipeline feeds, by Cg's attribute number; the others are generic.
const TFixed ATTRIBUTES[] = {
    {"", "gl_Vertex", 4},   {"", "", 4}, {"", "gl_Normal", 3}, {"", "gl_Color", 4}, {"", "gl_SecondaryColor", 4},
    {"", "gl_FogCoord", 1}, {"", "", 4}, {"", "", 4}};

// The attribute numbers the named vertex input semantics alias.
const struct
{
    const char* Semantic;
    int Attribute;
} ATTRIBUTE_ALIASES[] = {{"POSITION", 0},     {"BLENDWEIGHT", 1}, {"NORMAL", 2},     {"COLOR0", 3},
                         {"COLOR1", 4},       {"FOG", 5},         {"TESSFACTOR", 5}, {"PSIZE", 6},
                         {"BLENDINDICES", 7}, {"TANGENT", 14},    {"BINORMAL", 15}};

// n for a semantic `prefix`n with n below `count`, -1 for any other.
int Numbered(const std::string& semantic, const std::string& prefix, int count)
{
    // The start is capped because substr throws when it lies past the end of a short semantic.
    std::string digits = semantic.substr(std::min(prefix.size(), semantic.size()));
    // At most two digits and no leading zero, so each number has one spelling and stoi cannot
    // overflow. With a count of 8, TEXCOORD7 gives 7, while TEXCOORD07 and TEXCOORD8 give -1.
    if (semantic.compare(0, prefix.size(), prefix) != 0 || digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != std::string::npos || (digits.size() == 2 && digits[0] == '0'))
        return -1;
    int number = std::stoi(digits);
    return number < count ? number : -1;
}

int VertexAttribute(const std::string& semantic)
{
    for (const auto& alias : ATTRIBUTE_ALIASES)
    {
        if (semantic == alias.Semantic)
            return alias.Attribute;
    }
    int set = Numbered(semantic, "TEXCOORD", TEXCOORD_SETS);
    // TEXCOORD3 becomes attribute 8 + 3 = 11, the same as ATTR11.
    return set >= 0 ? FIRST_TEXCOORD_ATTRIBUTE + set : Numbered(semantic, "ATTR", VERTEX_ATTRIBUTES);
}

const TFixed* FindFixed(const TFixed* first, const TFixed* last, const std::string& semantic)
{
    for (; first != last; ++first)
    {
        if (semantic == first->Semantic)
            return first;
    }
    return nullptr;
}

// Makes a token out of a struct member, so that errors point at the member's declaration and not
// at the parameter that uses the struct.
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

CEntryPoint::CEntryPoint(CGprofile profile, CUniforms& uniforms)
    : m_Vertex(profile == CG_PROFILE_GLSLV), m_Uniforms(uniforms)
{
}

// The order of m_Arguments is the order of the call, so uniforms and varyings must be added in the
// order of the entry function's parameters.
void CEntryPoint::AddUniform(const std::string& glsl)
{
    m_Arguments.push_back(glsl);
}

void CEntryPoint::AddVarying(const TToken& name, const CType& type, bool input, bool output,
                             const std::string& semantic)
{
    // Each parameter adds exactly one argument, so the argument count makes the name unique.
    std::string temporary = "t_arg" + std::to_string(m_Arguments.size());
    std::string argument = output ? temporary : "";
    std::string inputValue;
    // A struct without a semantic of its own is bound member by member. With one, it goes the
    // ordinary way, where Bind checks its type.
    if (type.Kind() == CType::STRUCT && semantic.empty())
    {
        if (input)
            AddStructVarying(name, type, false, temporary, inputValue);
        if (output)
            AddStructVarying(name, type, true, temporary, argument);
    }
    else if (semantic.empty())
        Fail(name, "missing semantic for parameter '" + name.Text + "'");
    else
    {
        if (input)
            inputValue = Input(name, type, semantic);
        if (output)
        {
            m_Declarations += "    " + type.GlslDeclaration(temporary) + ";\n";
            Output(name, type, semantic, temporary);
        }
    }
    // An inout parameter starts as its input and ends as its output, which may be the same semantic.
    if (!output)
        argument = inputValue;
    else if (input)
        m_Declarations += "    " + temporary + " = " + inputValue + ";\n";
    m_Arguments.push_back(argument);
}

void CEntryPoint::SetResult(const TToken& at, const CType& type, const std::string& semantic)
{
    // For void, m_ResultType stays empty, which makes Main write the call without storing a
    // result.
    if (type.Kind() == CType::VOID)
        return;
    m_ResultType = type.GlslName();
    std::string unused;
    if (type.Kind() == CType::STRUCT && semantic.empty())
        AddStructVarying(at, type, true, "t_result", unused);
    else if (semantic.empty())
        Fail(at, "missing semantic for the result of '" + at.Text + "'");
    else
        Output(at, type, semantic, "t_result");
}

std::string CEntryPoint::Main(const std::string& entry, const std::string& prologue, const TToken& at) const
{
    const char* required = m_Vertex ? "POSITION" : "COLOR";
    // m_Written holds Cg semantics and not GLSL names. A fragment program that writes only COLOR1
    // or DEPTH is refused too.
    if (!m_Written.count(m_Vertex ? "POSITION" : "COLOR0"))
        Fail(at, std::string("missing semantic: no output of '") + at.Text + "' has the " + required + " semantic");
    std::string call = entry + "(";
    for (size_t i = 0; i < m_Arguments.size(); ++i)
        call += (i ? ", " : "") + m_Arguments[i];
    call += ");\n";
    std::string result = m_ResultType.empty() ? "    " : "    " + m_ResultType + " t_result = ";
    // The order matters: globals come before main, temporaries are declared and set before the
    // call, and outputs are copied after it.
    return m_Globals + "void main()\n{\n" + prologue + m_Declarations + result + call + Writes() + "}\n";
}

// Expects semantics as NormalSemantic spells them, since the tables are compared exactly: "COLOR"
// finds nothing, "COLOR0" does.
CEntryPoint::TBinding CEntryPoint::Bind(const TToken& at, const CType& type, bool output, const std::string& semantic)
{
    if (!IsVaryingType(type))
        Fail(at, "unsupported feature: varying '" + at.Text + "' of type '" + type.CgName() + "'");
    if (m_Vertex && !output)
        return VertexInput(at, semantic);
    int set = Numbered(semantic, "TEXCOORD", TEXCOORD_SETS);
    if (set >= 0)
        return {"gl_TexCoord[" + std::to_string(set) + "]", 4};
    int color = Numbered(semantic, "COLOR", FRAGMENT_COLORS);
    // The variable is left empty because gl_FragColor or gl_FragData can be chosen only when all
    // outputs are known; Writes does that.
    if (!m_Vertex && output && color >= 0)
        return {"", 4};
    const TFixed* fixed = m_Vertex ? FindFixed(std::begin(VERTEX_OUTPUTS), std::end(VERTEX_OUTPUTS), semantic)
                          : output ? FindFixed(std::begin(FRAGMENT_OUTPUTS), std::end(FRAGMENT_OUTPUTS), semantic)
                                   : FindFixed(std::begin(FRAGMENT_INPUTS), std::end(FRAGMENT_INPUTS), semantic);
    if (!fixed)
        Fail(at, "unsupported semantic '" + semantic + "' for " + (m_Vertex ? "a vertex " : "a fragment ") +
                     (output ? "output" : "input"));
    return {fixed->Glsl, fixed->Size};
}

CEntryPoint::TBinding CEntryPoint::VertexInput(const TToken& at, const std::string& semantic)
{
    int attribute = VertexAttribute(semantic);
    if (attribute < 0)
        Fail(at, "unsupported semantic '" + semantic + "' for a vertex input");
    // TANGENT, attribute 14, therefore reads gl_MultiTexCoord6.
    if (attribute >= FIRST_TEXCOORD_ATTRIBUTE)
        return {"gl_MultiTexCoord" + std::to_string(attribute - FIRST_TEXCOORD_ATTRIBUTE), 4};
    const TFixed& fixed = ATTRIBUTES[attribute];
    if (fixed.Glsl[0] != '\0')
        return {fixed.Glsl, fixed.Size};
    // Attributes without a fixed variable, 1, 6 and 7, become generic ones such as t_attr1.
    std::string generic = "t_attr" + std::to_string(attribute);
    bool known = false;
    for (const TAttribute& other : m_Attributes)
        known = known || other.Index == attribute;
    // Two inputs may share an attribute, as BLENDWEIGHT and ATTR1 do, but GLSL needs a single
    // declaration.
    if (!known)
    {
        m_Attributes.push_back({generic, attribute});
        m_Globals += "attribute vec4 " + generic + ";\n";
    }
    return {generic, 4};
}

std::string CEntryPoint::Input(const TToken& at, const CType& type, const std::string& semantic)
{
    TBinding binding = Bind(at, type, false, semantic);
    if (type.Size() <= binding.Size)
        return ConvertText(binding.Glsl, CType::Vector(CType::FLOAT, binding.Size), type);
    // The variable is narrower than the type: a float4 with NORMAL becomes vec4(gl_Normal, 1.0).
    std::string text = type.GlslName() + "(" + binding.Glsl;
    for (int i = binding.Size; i < type.Size(); ++i)
        text += std::string(", ") + DEFAULTS[i];
    return text + ")";
}

void CEntryPoint::Output(const TToken& at, const CType& type, const std::string& semantic, const std::string& value)
{
    TBinding binding = Bind(at, type, true, semantic);
    // A semantic may be written once across the result and all output parameters, or one write
    // would hide the other.
    if (!m_Written.insert(semantic).second)
        Fail(at, "semantic '" + semantic + "' is bound twice");
    std::string text = value;
    // Output variables have one or four components. A float4 for PSIZE is cut to .x, and a float2
    // for POSITION becomes vec4(value, 0.0, 1.0).
    if (binding.Size == 1 && type.Size() > 1)
        text = value + ".x";
    else if (binding.Size == 4 && type.Size() < 4)
    {
        text = "vec4(" + value;
        for (int i = type.Size(); i < 4; ++i)
            text += std::string(", ") + DEFAULTS[i];
        text += ")";
    }
    // The first field holds a GLSL variable, except for fragment colours, which keep their
    // semantic until Writes resolves it.
    m_Outputs.push_back({binding.Glsl.empty() ? semantic : binding.Glsl, text, binding.Size});
}

std::string CEntryPoint::Writes() const
{
    // GLSL writes one colour to gl_FragColor, several to gl_FragData, never both.
    bool several = false;
    // One colour above COLOR0 is enough: COLOR0 with COLOR2 goes to gl_FragData[0] and
    // gl_FragData[2], COLOR0 alone to gl_FragColor.
    for (const TOutput& output : m_Outputs)
        several = several || (!m_Vertex && Numbered(output.Semantic, "COLOR", FRAGMENT_COLORS) > 0);
    std::string writes;
    for (const TOutput& output : m_Outputs)
    {
        int color = m_Vertex ? -1 : Numbered(output.Semantic, "COLOR", FRAGMENT_COLORS);
        std::string target = output.Semantic;
        if (color >= 0)
            target = several ? "gl_FragData[" + std::to_string(color) + "]" : "gl_FragColor";
        writes += "    " + target + " = " + output.Value + ";\n";
    }
    return writes;
}

// Works in one direction per call. For an input it puts a constructor expression into `argument`;
// for an output it queues a write for each varying member and leaves `argument` untouched. An
// inout struct needs both calls.
void CEntryPoint::AddStructVarying(const TToken& name, const CType& type, bool output, const std::string& temporary,
                                   std::string& argument)
{
    const TStruct& definition = *type.Definition();
    // GLSL builds no struct that holds a sampler, and a varying value cannot be one.
    if (type.HoldsSampler())
        Fail(name, "unsupported feature: samplers in varying structs ('" + name.Text + "')");
    std::string constructor = type.GlslName() + "(";
    for (size_t i = 0; i < definition.Members.size(); ++i)
    {
        const TMember& member = definition.Members[i];
        TToken at = At(member);
        std::string separator = i ? ", " : "";
        // A uniform member of an input struct becomes a uniform named "parameter.member" and still
        // takes its place in the constructor, whose arguments must follow the member order.
        if (member.Uniform && !output)
        {
            std::string glsl = m_Uniforms.Add(at, name.Text + "." + member.Name, member.Type);
            m_Globals += UniformDeclaration(glsl, member.Type);
            constructor += separator + glsl;
            continue;
        }
        // Uniform members are not outputs, and for an inout struct the input call has already
        // added them.
        if (member.Uniform)
            continue;
        if (member.Semantic.empty())
            Fail(at, "missing semantic for member '" + member.Name + "' of '" + definition.Name + "'");
        if (output)
            Output(at, member.Type, member.Semantic, temporary + ".cg" + member.Name);
        else
            constructor += separator + Input(at, member.Type, member.Semantic);
    }
    // Main declares t_result itself, together with the call that sets it.
    if (output && temporary != "t_result")
        m_Declarations += "    " + type.GlslName() + " " + temporary + ";\n";
    if (!output)
        argument = constructor + ")";
}

// Gives each semantic one upper-case spelling, so that aliases meet in the tables and in the check
// for double binding: "col0" becomes COLOR0 and "tex3" becomes TEXCOORD3. Unknown names come back
// in upper case and are left for Bind to refuse.
std::string NormalSemantic(const std::string& semantic)
{
    static const struct
    {
        const char* Alias;
        const char* Semantic;
    } ALIASES[] = {{"COLOR", "COLOR0"},    {"COL0", "COLOR0"},        {"DIFFUSE", "COLOR0"}, {"COL1", "COLOR1"},
                   {"SPECULAR", "COLOR1"}, {"TEXCOORD", "TEXCOORD0"}, {"HPOS", "POSITION"},  {"PSIZ", "PSIZE"},
                   {"FOGC", "FOG"},        {"FOGCOORD", "FOG"}};
    std::string upper;
    for (char c : semantic)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    for (const auto& alias : ALIASES)
    {
        if (upper == alias.Alias)
            return alias.Semantic;
    }
    int set = Numbered(upper, "TEX", TEXCOORD_SETS);
    return set >= 0 ? "TEXCOORD" + std::to_string(set) : upper;
}

} // namespace Orna::Cg
