// CType: the type of a Cg value as the compiler sees it, with its GLSL spelling and the conversions between types.
//
// half and fixed are float here (the GLSL profiles compute them in full precision), float1 is float. A Cg matrix
// of R rows and C columns is held in GLSL as matRxC whose column i is the Cg row i, so M[i], M[i][j] and the
// row-major constructors keep their Cg meaning unchanged; only mul swaps its operands (see CIntrinsics).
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
        SAMPLER2D,
        SAMPLERCUBE,
        STRUCT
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

    TKind Kind() const { return m_Kind; }
    TBase Base() const { return m_Base; }
    // Components of a vector (1 for a scalar), columns of a matrix.
    int Size() const { return m_Size; }
    int Rows() const { return m_Rows; }
    int Components() const { return m_Kind == MATRIX ? m_Rows * m_Size : m_Size; }
    const TStruct* Definition() const { return m_Struct; }

    bool IsNumeric() const { return m_Kind == SCALAR || m_Kind == VECTOR || m_Kind == MATRIX; }
    // A scalar or a vector.
    bool IsSimple() const { return m_Kind == SCALAR || m_Kind == VECTOR; }
    bool IsSampler() const { return m_Kind == SAMPLER2D || m_Kind == SAMPLERCUBE; }
    bool operator==(const CType& other) const;
    bool operator!=(const CType& other) const { return !(*this == other); }

    // The same shape with another base (a matrix stays float).
    CType WithBase(TBase base) const;
    std::string CgName() const;
    std::string GlslName() const;

private:
    TKind m_Kind = VOID;
    TBase m_Base = FLOAT;
    int m_Size = 0;
    int m_Rows = 0;
    const TStruct* m_Struct = nullptr;
};

struct TMember
{
    std::string Name;
    CType Type;
    std::string Semantic; // upper case, empty when none
    int File = 0;
    int Line = 0;
    int Column = 0;
};

struct TStruct
{
    std::string Name;
    std::vector<TMember> Members;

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

bool CanConvert(const CType& from, const CType& to, TConversion conversion);
// The GLSL text of `text` (of type `from`) converted to `to`; CanConvert must allow it.
std::string ConvertText(const std::string& text, const CType& from, const CType& to);

} // namespace Orna::Cg
