// CMesh: a triangle soup with a normal and a skin texel at every corner, as the sample models are built.
//
// The shape builders append to it and the MD2 writer compresses it. Corners keep their own normal, so an edge
// between two flat faces stays sharp. Every triangle is counter-clockwise seen from outside: the cross product
// (b - a) x (c - a) of its corners a, b, c points away from the solid.
#pragma once

#include <Orna/OrnaVector2.h>
#include <Orna/OrnaVector3.h>

#include <vector>

namespace Orna::SampleMedia {

struct TCorner
{
    CVector3<float> Position;
    CVector3<float> Normal; // unit length
    CVector2<float> Texel;  // in skin texels, (0, 0) at the top-left corner of the skin
};

struct TTriangle
{
    TCorner Corners[3];
};

class CMesh
{
public:
    void AddTriangle(const TCorner& a, const TCorner& b, const TCorner& c);
    // Two triangles a, b, c and a, c, d: the corners go counter-clockwise seen from outside.
    void AddQuad(const TCorner& a, const TCorner& b, const TCorner& c, const TCorner& d);

    const std::vector<TTriangle>& Triangles() const;

private:
    std::vector<TTriangle> m_Triangles;
};

} // namespace Orna::SampleMedia
