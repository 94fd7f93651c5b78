/*
 * Keeps the list of uniform parameters the application sees, with names, shapes, initial values
 * and texture units. Add checks one uniform, names it for GLSL and has AddTree list it with all
 * its elements and members. AssignTextureUnits has to run after the last Add, as it fills the
 * units that no semantic has claimed.
 */
#include "CgUniforms.h"

#include "CgTokenReader.h"

#include <set>

namespace Orna::Cg {

namespace {

TParameter::TKind ParameterKind(const CType& type)
{
    switch (type.Kind())
    {
    case CType::ARRAY:
        return TParameter::ARRAY;
    case CType::STRUCT:
        return TParameter::STRUCT;
    case CType::MATRIX:
        return TParameter::MATRIX;
    default:
        break;
    }
    // Tested before the base, because a sampler carries the default base FLOAT and would pass for
    // a float below.
    if (type.IsSampler())
        return TParameter::SAMPLER;
    if (type.Base() == CType::INT)
        return TParameter::INT;
    return type.Base() == CType::BOOL ? TParameter::BOOL : TParameter::FLOAT;
}

// Of all kinds only void is refused.
bool CanBeUniform(const CType& type)
{
    return type.IsNumeric() || type.IsSampler() || type.IsAggregate();
}

} // namespace

CUniforms::CUniforms(CGprofile profile) : m_Profile(profile)
{
}

std::string CUniforms::Add(const TToken& at, const std::string& cgName, const CType& type, int textureUnit,
                           const std::vector<double>* initial)
{
    if (!CanBeUniform(type))
        Fail(at, "unsupported feature: uniforms of type '" + type.CgName() + "'");
    // The list also holds elements and members, so the name is compared with those as well.
    for (const TParameter& other : m_Parameters)
    {
        if (other.Name == cgName)
            Fail(at, "redefinition of the uniform '" + cgName + "'");
    }
    // A name with a dot or bracket is no GLSL identifier, so such a uniform gets a numbered name
    // like t_vs_u1. A plain name such as tint becomes vs_tint.
    bool named = cgName.find_first_of(".[") == std::string::npos;
    std::string glslName = named ? Prefix() + "_" + cgName : "t_" + Prefix() + "_u" + std::to_string(++m_Unnamed);
    size_t next = 0;
    // Types are bounded in size (MAX_SCALARS), so one tree never grows far beyond the bound checked after it.
    AddTree(cgName, glslName, type, textureUnit, initial, next);
    if (m_Parameters.size() > MAX_PARAMETERS)
        Fail(at, "the program has more than " + std::to_string(MAX_PARAMETERS) + " uniform parameters");
    return glslName;
}

// Lists a parent before its parts. A struct light with float3 color and float k[2] gives light,
// light.color, light.k, light.k[0] and light.k[1]. The shared counter next hands out the initial
// values in the same order: three to color, then one to each element. Parts get unit -1, since a
// semantic on the whole applies to no single part.
void CUniforms::AddTree(const std::string& cgName, const std::string& glslName, const CType& type, int textureUnit,
                        const std::vector<double>* initial, size_t& next)
{
    TParameter parameter;
    parameter.Name = cgName;
    parameter.GlslName = glslName;
    parameter.Kind = ParameterKind(type);
    parameter.ArraySize = type.ArraySize();
    m_Parameters.push_back(parameter);
    if (type.Kind() == CType::ARRAY)
    {
        for (int i = 0; i < type.ArraySize(); ++i)
        {
            std::string index = "[" + std::to_string(i) + "]";
            AddTree(cgName + index, glslName + index, type.Element(), -1, initial, next);
        }
        return;
    }
    if (type.Kind() == CType::STRUCT)
    {
        for (const TMember& member : type.Definition()->Members)
            AddTree(cgName + "." + member.Name, glslName + ".cg" + member.Name, member.Type, -1, initial, next);
        return;
    }
    // Taken only now, when nothing more is pushed in this call, because push_back can invalidate
    // references into the vector.
    TParameter& leaf = m_Parameters.back();
    leaf.Rows = type.Kind() == CType::MATRIX ? type.Rows() : 1;
    leaf.Columns = type.IsSampler() ? 1 : type.Size();
    leaf.TextureUnit = textureUnit;
    leaf.Values.assign(static_cast<size_t>(leaf.Rows * leaf.Columns), 0.0f);
    // initial must hold a number for each scalar of the whole type, as the index is not checked.
    // Without it the zeros stay.
    for (size_t i = 0; initial && !type.IsSampler() && i < leaf.Values.size(); ++i)
        leaf.Values[i] = static_cast<float>((*initial)[next++]);
}

void CUniforms::AssignTextureUnits()
{
    std::set<int> taken;
    // Claimed units are collected first, so a sampler without one cannot take a unit that a later
    // sampler claims. With samplers a, b on unit 0, and c, a gets 1 and c gets 2.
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

std::string CUniforms::Prefix() const
{
    return m_Profile == CG_PROFILE_GLSLV ? "vs" : "fs";
}

// Returns -1 when the semantic names no unit. TEXCOORD on a type that is no sampler is ignored
// that way, while TEXUNIT there is an error.
int TextureUnit(const TToken& at, const CType& type, const std::string& semantic)
{
    const int MAX_TEXTURE_UNIT = 15;
    std::string number;
    if (semantic.compare(0, 7, "TEXUNIT") == 0)
        number = semantic.substr(7);
    else if (semantic.compare(0, 8, "TEXCOORD") == 0 && type.IsSampler()) // TEXn, as older programs name units
        number = semantic.substr(8);
    else if (semantic.compare(0, 10, "register(S") == 0 && semantic.back() == ')')
        number = semantic.substr(10, semantic.size() - 11);
    else
        return -1; // none, a semantic of the application's own or a constant register (C0, register(c0))
    // At most two digits are let through, so std::stoi can neither fail nor overflow. For
    // register(S3), 12 characters long, substr(10, 1) leaves "3"; TEXUNIT15 is accepted and
    // TEXUNIT16 refused.
    bool digits = !number.empty() && number.size() <= 2 && number.find_first_not_of("0123456789") == std::string::npos;
    if (!type.IsSampler() || !digits || std::stoi(number) > MAX_TEXTURE_UNIT)
        Fail(at, "unsupported semantic '" + semantic + "' for the uniform '" + at.Text + "'");
    return std::stoi(number);
}

std::string UniformDeclaration(const std::string& glslName, const CType& type)
{
    return "uniform " + type.GlslDeclaration(glslName) + ";\n";
}

} // namespace Orna::Cg
