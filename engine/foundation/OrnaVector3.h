// CVector3: three values, for positions, normals and directions.
#pragma once

#include <Orna/OrnaExport.h>

#include <cmath>

namespace Orna {

template <class T>
class ORNA_EXPORT CVector3
{
public:
    CVector3(T X = 0, T Y = 0, T Z = 0) : x(X), y(Y), z(Z) {}

    CVector3 operator+(const CVector3& v) const { return CVector3(x + v.x, y + v.y, z + v.z); }
    CVector3 operator-(const CVector3& v) const { return CVector3(x - v.x, y - v.y, z - v.z); }
    CVector3 operator-() const { return CVector3(-x, -y, -z); }
    CVector3 operator*(T k) const { return CVector3(x * k, y * k, z * k); }
    // Compares the components exactly, with no tolerance, so float results that differ only by
    // rounding are unequal.
    bool operator==(const CVector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const CVector3& v) const { return !(*this == v); }

    T Dot(const CVector3& v) const { return x * v.x + y * v.y + z * v.z; }
    // The order of the operands matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
    // them flips the sign.
    CVector3 Cross(const CVector3& v) const
    {
        return CVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    T Length() const { return std::sqrt(Dot(*this)); }

    // This vector scaled to length 1; a zero vector stays zero.
    CVector3 Normalized() const
    {
        T length = Length();
        // Without the zero test a floating-point zero vector would become NaN. (3, 0, 4) has
        // length 5 and becomes about (0.6, 0, 0.8).
        return length != 0 ? *this * (1 / length) : *this;
    }

    T x;
    T y;
    T z;
};

} // namespace Orna
