// CType: the type of a Cg value as the compiler sees it, with its GLSL spelling and the conversions between types.
//
// half and fixed are float here (the GLSL profiles compute them in full precision), float1 is float. A Cg matrix
// of R rows and C columns is held in GLSL as matRxC whose column i is the Cg row i, so M[i], M[i][j] and the
// row-major constructors keep their Cg meaning unchanged; only mul swaps its operands (see CIntrinsics).
// An array has one dimension: its elements are of any other type but a sampler.
#pragma once

#include <string>
#include <vector>

namespace Orna::Cg {

struct TStruct;

class CType
{
public:
    enum TKind
    {
        VOID,
        SCALAR,
        VECTOR,
        MATRIX,
        SAMPLER1D,
        SAMPLER2D,
        SAMPLER3D,
        SAMPLERRECT,
        SAMPLERCUBE,
        STRUCT,
        ARRAY
    };
    enum TBase
    {
        FLOAT,
        INT,
        BOOL
    };

    CType() = default;
    static CType Void();
    static CType Scalar(TBase base);
    // A vector of 1 component is the scalar.
    static CType Vector(TBase base, int size);
    static CType Matrix(int rows, int columns);
    static CType Sampler(TKind kind);
    static CType Struct(const TStruct* definition);
    // `element` is no array.
    static CType Array(const CType& element, int size);

    TKind Kind() const { return m_Kind; }
    TBase Base() const { return m_Base; }
    // Components of a vector (1 for a scalar), columns of a matrix.
    int Size() const { return m_Size; }
    int Rows() const { return m_Rows; }
    int Components() const { return m_Kind == MATRIX ? m_Rows * m_Size : m_Size; }
    const TStruct* Definition() const { return m_Struct; }
    // Elements of an array, 0 for any other type.
    int ArraySize() const { return m_ArraySize; }
    CType Element() const;
    // The numbers a value of this type holds, members and elements included.
    long long Scalars() const;
    // How deeply structs and arrays nest in this type (0 for a scalar, vector or matrix).
    int Nesting() const;

    bool IsNumeric() const { return m_Kind == SCALAR || m_Kind == VECTOR || m_Kind == MATRIX; }
    // A scalar or a vector.
    bool IsSimple() const { return m_Kind == SCALAR || m_Kind == VECTOR; }
    bool IsSampler() const { return IsSamplerKind(m_Kind); }
    // A sampler, or a struct with a sampler among its members: a type only uniforms and parameters may have.
    bool HoldsSampler() const;
    bool IsAggregate() const { return m_Kind == STRUCT || m_Kind == ARRAY; }
    bool operator==(const CType& other) const;
    bool operator!=(const CType& other) const { return !(*this == other); }

    // The same shape with another base (a matrix stays float).
    CType WithBase(TBase base) const;
    std::string CgName() const;
    // The GLSL type, arrays as "vec3[4]" (the spelling of array constructors).
    std::string GlslName() const;
    // The GLSL declaration of `name` of this type: "vec3 name" or, for arrays, "vec3 name[4]".
    std::string GlslDeclaration(const std::string& name) const;

    static bool IsSamplerKind(TKind kind) { return kind >= SAMPLER1D && kind <= SAMPLERCUBE; }

private:
    TKind m_Kind = VOID;
    // The kind of the elements of an array.
    TKind m_ElementKind = VOID;
    TBase m_Base = FLOAT;
    int m_Size = 0;
    int m_Rows = 0;
    int m_ArraySize = 0;
    const TStruct* m_Struct = nullptr;
};

struct TMember
{
    std::string Name;
    CType Type;
    std::string Semantic; // upper case, empty when none
    // A uniform member of a struct that the entry function takes as a varying input: the application sets it.
    bool Uniform = false;
    int File = 0;
    int Line = 0;
    int Column = 0;
};

struct TStruct
{
    std::string Name;
    std::vector<TMember> Members;
    // Of all members together, and the deepest nesting of a member plus one; set once the members are known.
    long long Scalars = 0;
    int Nesting = 1;
    // Whether a member is a sampler or a struct that holds one.
    bool Samplers = false;

    const TMember* Find(const std::string& name) const;
};

// How a value may change type: implicitly (assignment, argument, return) or by a cast or constructor.
enum class TConversion
{
    IMPLICIT,
    EXPLICIT
};

// The built-in type a name spells (float3, half4x4, sampler2D, ...); false for any other name.
bool FindBuiltinType(const std::string& name, CType& type);

// No type holds more numbers than this, and no array has more elements than MAX_ARRAY_SIZE.
const long long MAX_SCALARS = 65536;
const int MAX_ARRAY_SIZE = 4096;

bool CanConvert(const CType& from, const CType& to, TConversion conversion);
// The GLSL text of `text` (of type `from`) converted to `to`; CanConvert must allow it.
std::string ConvertText(const std::string& text, const CType& from, const CType& to);

} // namespace Orna::Cg
