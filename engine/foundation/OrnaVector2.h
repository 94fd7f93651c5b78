// CVector2: a pair of values; int for pixel positions and sizes, float for texture coordinates.
#pragma once

#include <Orna/OrnaExport.h>

namespace Orna {

template <class T>
class ORNA_EXPORT CVector2
{
public:
    CVector2(T X = 0, T Y = 0) : x(X), y(Y) {}

    CVector2 operator+(const CVector2& v) const { return CVector2(x + v.x, y + v.y); }
    CVector2 operator-(const CVector2& v) const { return CVector2(x - v.x, y - v.y); }
    CVector2 operator*(T k) const { return CVector2(x * k, y * k); }
    CVector2& operator+=(const CVector2& v) { return *this = *this + v; }
    CVector2& operator-=(const CVector2& v) { return *this = *this - v; }
    bool operator==(const CVector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const CVector2& v) const { return !(*this == v); }

    T x;
    T y;
};

} // namespace Orna
