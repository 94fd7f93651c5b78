// CMatrix4: a 4 x 4 float matrix, handed unchanged to the render system.
//
// Points are row vectors multiplied on the left (p' = p * M), so element (row, column) is stored at
// 4 * row + column and a transform's translation sits in row 3 (elements 12, 13 and 14). Angles are in radians.
// The default matrix is the identity.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaVector3.h>

#include <cmath>

namespace Orna {

class ORNA_EXPORT CMatrix4
{
public:
    CMatrix4() { *this = MakeIdentity(); }

    static CMatrix4 MakeZero()
    {
        CMatrix4 m(0.0f);
        return m;
    }

    static CMatrix4 MakeIdentity()
    {
        CMatrix4 m(0.0f);
        m.m_Elements[0] = m.m_Elements[5] = m.m_Elements[10] = m.m_Elements[15] = 1.0f;
        return m;
    }

    static CMatrix4 MakeTranslation(float x, float y, float z)
    {
        CMatrix4 m = MakeIdentity();
        m.m_Elements[12] = x;
        m.m_Elements[13] = y;
        m.m_Elements[14] = z;
        return m;
    }

    static CMatrix4 MakeScaling(float x, float y, float z)
    {
        CMatrix4 m = MakeIdentity();
        m.m_Elements[0] = x;
        m.m_Elements[5] = y;
        m.m_Elements[10] = z;
        return m;
    }

    static CMatrix4 MakeRotationX(float angle)
    {
        CMatrix4 m = MakeIdentity();
        m.m_Elements[5] = std::cos(angle);
        m.m_Elements[6] = -std::sin(angle);
        m.m_Elements[9] = std::sin(angle);
        m.m_Elements[10] = std::cos(angle);
        return m;
    }

    static CMatrix4 MakeRotationY(float angle)
    {
        CMatrix4 m = MakeIdentity();
        m.m_Elements[0] = std::cos(angle);
        m.m_Elements[2] = std::sin(angle);
        m.m_Elements[8] = -std::sin(angle);
        m.m_Elements[10] = std::cos(angle);
        return m;
    }

    static CMatrix4 MakeRotationZ(float angle)
    {
        CMatrix4 m = MakeIdentity();
        m.m_Elements[0] = std::cos(angle);
        m.m_Elements[1] = -std::sin(angle);
        m.m_Elements[4] = std::sin(angle);
        m.m_Elements[5] = std::cos(angle);
        return m;
    }

    // Left-handed perspective projection: `fov` is the vertical field of view, `aspect` width / height.
    static CMatrix4 MakePerspective(float fov, float aspect, float nearPlane, float farPlane)
    {
        CMatrix4 m(0.0f);
        float y = 1.0f / std::tan(fov / 2);
        m(0, 0) = y / aspect;
        m(1, 1) = y;
        m(2, 2) = farPlane / (farPlane - nearPlane);
        m(2, 3) = 1.0f;
        m(3, 2) = -nearPlane * farPlane / (farPlane - nearPlane);
        return m;
    }

    // Left-handed view from `eye` towards `target`; the camera's axes are the columns of the upper 3 x 3 block.
    static CMatrix4 MakeLookAt(const CVector3<float>& eye, const CVector3<float>& target, const CVector3<float>& up)
    {
        CVector3<float> zAxis = (target - eye).Normalized();
        CVector3<float> xAxis = up.Cross(zAxis).Normalized();
        CVector3<float> yAxis = zAxis.Cross(xAxis);
        CMatrix4 m = MakeIdentity();
        const CVector3<float> axes[3] = {xAxis, yAxis, zAxis};
        for (int column = 0; column < 3; ++column)
        {
            m(0, column) = axes[column].x;
            m(1, column) = axes[column].y;
            m(2, column) = axes[column].z;
            m(3, column) = -axes[column].Dot(eye);
        }
        return m;
    }

    // The 2D projection of a surface `width` x `height` pixels: (0, 0) is its top-left corner, x grows to the right
    // and y downwards, z is kept.
    static CMatrix4 MakePixelProjection(float width, float height)
    {
        CMatrix4 m = MakeIdentity();
        m(0, 0) = 2.0f / width;
        m(1, 1) = -2.0f / height;
        m(3, 0) = -1.0f;
        m(3, 1) = 1.0f;
        return m;
    }

    // this * m: apply this transform first, then m.
    CMatrix4 operator*(const CMatrix4& m) const
    {
        CMatrix4 r(0.0f);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m_Elements[4 * i + j] =
                    m_Elements[4 * i + 0] * m.m_Elements[0 + j] + m_Elements[4 * i + 1] * m.m_Elements[4 + j] +
                    m_Elements[4 * i + 2] * m.m_Elements[8 + j] + m_Elements[4 * i + 3] * m.m_Elements[12 + j];
        return r;
    }

    // Element k in storage order.
    float& operator[](int k) { return m_Elements[k]; }
    float operator[](int k) const { return m_Elements[k]; }
    float& operator()(int row, int column) { return m_Elements[4 * row + column]; }
    float operator()(int row, int column) const { return m_Elements[4 * row + column]; }

    // The 16 floats in storage order.
    const float* Data() const { return m_Elements; }
    float* Data() { return m_Elements; }

private:
    explicit CMatrix4(float fill)
    {
        for (float& element : m_Elements)
            element = fill;
    }

    float m_Elements[16];
};

} // namespace Orna
