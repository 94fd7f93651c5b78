// CVector4: four values, for homogeneous coordinates and shader parameters.
#pragma once

#include <Orna/OrnaExport.h>

namespace Orna {

template <class T>
class ORNA_EXPORT CVector4
{
public:
    CVector4(T X = 0, T Y = 0, T Z = 0, T W = 0) : x(X), y(Y), z(Z), w(W) {}

    bool operator==(const CVector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const CVector4& v) const { return !(*this == v); }

    T x;
    T y;
    T z;
    T w;
};

} // namespace Orna
