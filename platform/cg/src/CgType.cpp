/*
 * Builds Cg types, measures and compares them, spells them in Cg and GLSL, and decides which may
 * convert into which. The factories start from a void type and set just the fields their kind
 * uses, which lets operator== compare field by field. An array keeps its element's fields beside
 * its own, and Element brings the element type back for the methods that recurse. ConvertText
 * checks nothing, so CanConvert has to be asked first.
 */
#include "CgType.h"

namespace Orna::Cg {

namespace {

const char* BaseName(CType::TBase base)
{
    switch (base)
    {
    case CType::INT:
        return "int";
    case CType::BOOL:
        return "bool";
    default:
        return "float";
    }
}

const char* GlslVectorPrefix(CType::TBase base)
{
    switch (base)
    {
    case CType::INT:
        return "ivec";
    case CType::BOOL:
        return "bvec";
    default:
        return "vec";
    }
}

// A scalar spreads to any size and a vector may be cut, but never grows: float4 to float3 passes,
// float2 to float3 does not. The base is not looked at, so float to int passes even implicitly.
bool CanConvertSimple(const CType& from, const CType& to)
{
    return from.Kind() == CType::SCALAR || to.Size() <= from.Size();
}

// Explicitly, a matrix may be cut to a smaller one: float4x4 to float3x3 passes, the reverse does
// not. The implicit case demands equal types.
bool CanConvertMatrix(const CType& from, const CType& to, TConversion conversion)
{
    if (conversion == TConversion::IMPLICIT)
        return from == to;
    return to.Rows() <= from.Rows() && to.Size() <= from.Size();
}

} // namespace

CType CType::Void()
{
    return CType();
}

CType CType::Scalar(TBase base)
{
    CType type;
    type.m_Kind = SCALAR;
    type.m_Base = base;
    type.m_Size = 1;
    type.m_Rows = 1;
    return type;
}

CType CType::Vector(TBase base, int size)
{
    CType type = Scalar(base);
    // Size 1 stays the scalar made above, so float1 and float compare equal.
    if (size > 1)
    {
        type.m_Kind = VECTOR;
        type.m_Size = size;
    }
    return type;
}

CType CType::Matrix(int rows, int columns)
{
    CType type;
    type.m_Kind = MATRIX;
    type.m_Base = FLOAT;
    type.m_Size = columns;
    type.m_Rows = rows;
    return type;
}

// Size and rows stay 0, so Components gives 0 for a sampler and callers that need a column count
// must supply it.
CType CType::Sampler(TKind kind)
{
    CType type;
    type.m_Kind = kind;
    return type;
}

CType CType::Struct(const TStruct* definition)
{
    CType type;
    type.m_Kind = STRUCT;
    type.m_Struct = definition;
    return type;
}

// Only the kind is moved aside; base, size, rows and struct remain those of the element. float3[4]
// has kind ARRAY, element kind VECTOR, size 3 and array size 4. An array as element would lose its
// own element kind and size here.
CType CType::Array(const CType& element, int size)
{
    CType type = element;
    type.m_Kind = ARRAY;
    type.m_ElementKind = element.m_Kind;
    type.m_ArraySize = size;
    return type;
}

// Clears the array fields so that the result equals the type Array was given. On a type that is no
// array the kind becomes VOID.
CType CType::Element() const
{
    CType type = *this;
    type.m_Kind = m_ElementKind;
    type.m_ElementKind = VOID;
    type.m_ArraySize = 0;
    return type;
}

// float3[4] gives 4 * 3 = 12. Void, samplers and arrays still without a size give 0.
long long CType::Scalars() const
{
    if (m_Kind == ARRAY)
        return m_ArraySize * Element().Scalars();
    if (m_Kind == STRUCT)
        return m_Struct->Scalars;
    return IsNumeric() ? Components() : 0;
}

// Arrays are not looked into, because CTranslator::ArraySuffix refuses elements that hold
// samplers.
bool CType::HoldsSampler() const
{
    return IsSampler() || (m_Kind == STRUCT && m_Struct->Samplers);
}

// A struct's depth is read from its definition, so it is right only once the members are complete.
int CType::Nesting() const
{
    if (m_Kind == ARRAY)
        return 1 + Element().Nesting();
    return m_Kind == STRUCT ? m_Struct->Nesting : 0;
}

// Structs are equal only when they share one definition: a typedef equals its struct, while two
// structs with the same members differ.
bool CType::operator==(const CType& other) const
{
    return m_Kind == other.m_Kind && m_ElementKind == other.m_ElementKind && m_Base == other.m_Base &&
           m_Size == other.m_Size && m_Rows == other.m_Rows && m_ArraySize == other.m_ArraySize &&
           m_Struct == other.m_Struct;
}

CType CType::WithBase(TBase base) const
{
    CType type = *this;
    // Matrices, samplers, structs and arrays come back unchanged.
    if (m_Kind == SCALAR || m_Kind == VECTOR)
        type.m_Base = base;
    return type;
}

std::string CType::CgName() const
{
    switch (m_Kind)
    {
    case VOID:
        return "void";
    case SCALAR:
        return BaseName(m_Base);
    case VECTOR:
        return BaseName(m_Base) + std::to_string(m_Size);
    case MATRIX:
        return "float" + std::to_string(m_Rows) + "x" + std::to_string(m_Size);
    case SAMPLER1D:
        return "sampler1D";
    case SAMPLER2D:
        return "sampler2D";
    case SAMPLER3D:
        return "sampler3D";
    case SAMPLERRECT:
        return "samplerRECT";
    case SAMPLERCUBE:
        return "samplerCUBE";
    case ARRAY:
        return Element().CgName() + "[" + std::to_string(m_ArraySize) + "]";
    // Only STRUCT is left here, so m_Struct must be set.
    default:
        return m_Struct->Name;
    }
}

std::string CType::GlslName() const
{
    switch (m_Kind)
    {
    case VOID:
        return "void";
    case SCALAR:
        return BaseName(m_Base);
    case VECTOR:
        return GlslVectorPrefix(m_Base) + std::to_string(m_Size);
    case MATRIX:
        if (m_Rows == m_Size)
            return "mat" + std::to_string(m_Rows);
        return "mat" + std::to_string(m_Rows) + "x" + std::to_string(m_Size);
    case SAMPLER1D:
        return "sampler1D";
    case SAMPLER2D:
        return "sampler2D";
    case SAMPLER3D:
        return "sampler3D";
    // This GLSL type exists only with the rectangle texture extension, which
    // CTranslator::ParseType enables.
    case SAMPLERRECT:
        return "sampler2DRect";
    case SAMPLERCUBE:
        return "samplerCube";
    case ARRAY:
        return Element().GlslName() + "[" + std::to_string(m_ArraySize) + "]";
    default:
        return "st_" + m_Struct->Name;
    }
}

std::string CType::GlslDeclaration(const std::string& name) const
{
    if (m_Kind == ARRAY)
        return Element().GlslName() + " " + name + "[" + std::to_string(m_ArraySize) + "]";
    return GlslName() + " " + name;
}

// Null means no such member, which is how duplicates are detected while a struct is read. The
// pointer is valid only while Members does not change.
const TMember* TStruct::Find(const std::string& name) const
{
    for (const TMember& member : Members)
    {
        if (member.Name == name)
            return &member;
    }
    return nullptr;
}

bool FindBuiltinType(const std::string& name, CType& type)
{
    static const struct
    {
        const char* Name;
        CType::TBase Base;
    } BASES[] = {{"float", CType::FLOAT},
                 {"half", CType::FLOAT},
                 {"fixed", CType::FLOAT},
                 {"int", CType::INT},
                 {"bool", CType::BOOL}};
    static const struct
    {
        const char* Name;
        CType::TKind Kind;
    } SAMPLERS[] = {{"sampler1D", CType::SAMPLER1D},
                    {"sampler2D", CType::SAMPLER2D},
                    {"sampler3D", CType::SAMPLER3D},
                    {"samplerRECT", CType::SAMPLERRECT},
                    {"samplerCUBE", CType::SAMPLERCUBE}};
    if (name == "void")
    {
        type = CType::Void();
        return true;
    }
    for (const auto& sampler : SAMPLERS)
    {
        if (name == sampler.Name)
        {
            type = CType::Sampler(sampler.Kind);
            return true;
        }
    }
    for (const auto& base : BASES)
    {
        size_t length = std::char_traits<char>::length(base.Name);
        // The name must start with the base, and what is left decides the shape: float3x4 leaves
        // "3x4" and gives Matrix(3, 4). A rest that fits no shape, as in floaty or float5, moves
        // on to the next base.
        if (name.compare(0, length, base.Name) != 0)
            continue;
        std::string rest = name.substr(length);
        // Does not check the length itself, so rest.size() must be tested before each call.
        auto digit = [&](size_t i, char low) { return rest[i] >= low && rest[i] <= '4'; };
        if (rest.empty() || (rest.size() == 1 && digit(0, '1')))
        {
            type = CType::Vector(base.Base, rest.empty() ? 1 : rest[0] - '0');
            return true;
        }
        // Both dimensions start at 2, as GLSL 1.20 has no matrices with a single row or column;
        // float1x4 is therefore no built-in type. int and bool have no matrix form.
        if (base.Base == CType::FLOAT && rest.size() == 3 && digit(0, '2') && rest[1] == 'x' && digit(2, '2'))
        {
            type = CType::Matrix(rest[0] - '0', rest[2] - '0');
            return true;
        }
    }
    return false;
}

// Samplers, structs and arrays convert only to an equal type.
bool CanConvert(const CType& from, const CType& to, TConversion conversion)
{
    if (from == to)
        return true;
    if (from.IsSimple() && to.IsSimple())
        return CanConvertSimple(from, to);
    if (from.Kind() == CType::MATRIX && to.Kind() == CType::MATRIX)
        return CanConvertMatrix(from, to, conversion);
    return false;
}

std::string ConvertText(const std::string& text, const CType& from, const CType& to)
{
    if (from == to)
        return text;
    // The GLSL constructor does the work in each allowed case: vec3(x) repeats a scalar, vec3(v)
    // drops the last component of a vec4, and mat3(m) keeps the upper left part of a mat4.
    return to.GlslName() + "(" + text + ")";
}

} // namespace Orna::Cg
