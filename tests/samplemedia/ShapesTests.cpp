#include "Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orna;
using namespace Orna::SampleMedia;

namespace {

using Vector = CVector3<float>;

constexpr float PI = 3.14159265358979f;
const TRegion REGION{16, 8, 32, 24};

// Summed over a closed surface wound counter-clockwise from outside, the signed volumes of the tetrahedra that
// its triangles make with the origin give the solid's volume: negative when it is wound the other way, off when
// it has holes.
float SignedVolume(const CMesh& mesh)
{
    float volume = 0;
    for (const TTriangle& triangle : mesh.Triangles())
    {
        const Vector& a = triangle.Corners[0].Position;
        volume += a.Dot(triangle.Corners[1].Position.Cross(triangle.Corners[2].Position)) / 6;
    }
    return volume;
}

float PolygonArea(int sides, float radius)
{
    return sides * radius * radius * std::sin(2 * PI / sides) / 2;
}

struct TShapeCase
{
    const char* Name;
    std::function<void(CMesh&)> Build;
    float Volume;
    float Tolerance; // relative
};

// Placements off the axes, so that turning and moving are part of every case.
const CPlacement TILTED(Vector(3, -2, 5), Vector(1, 2, 2), Vector(0, 1, 0));
const CPlacement UPRIGHT(Vector(-1, 4, 0));

const TShapeCase SHAPES[] = {
    {"box", [](CMesh& m) { AddBox(m, TILTED, Vector(1, 2, 3), TBoxSkin::All(REGION)); }, 48, 1e-4f},
    {"tapered box",
     [](CMesh& m) { AddTaperedBox(m, TILTED, CVector2<float>(1, 2), CVector2<float>(3, 1), 4, TBoxSkin::All(REGION)); },
     // Prismatoid: h / 6 (bottom + 4 middle + top).
     4.0f / 6 * (8 + 4 * 4 * 2 * 1.5f + 12), 1e-4f},
    {"cylinder", [](CMesh& m) { AddCylinder(m, UPRIGHT, 2, 2, 5, 12, REGION, REGION); }, PolygonArea(12, 2) * 5, 1e-4f},
    {"cone", [](CMesh& m) { AddCylinder(m, TILTED, 2, 0, 6, 10, REGION, REGION); }, PolygonArea(10, 2) * 6 / 3, 1e-4f},
    {"ellipsoid", [](CMesh& m) { AddEllipsoid(m, TILTED, Vector(2, 3, 4), 24, 16, REGION); }, 4 * PI * 2 * 3 * 4 / 3,
     0.05f},
    {"extrusion",
     [](CMesh& m) {
         AddExtrusion(m, TILTED, {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {-1, 1.5f}}, 2, REGION, REGION);
     },
     (12 + 1.5f) * 2, 1e-4f},
};

TEST(Shapes, AreClosedSolidsWoundCounterClockwiseFromOutside)
{
    for (const TShapeCase& shape : SHAPES)
    {
        SCOPED_TRACE(shape.Name);
        CMesh mesh;
        shape.Build(mesh);
        EXPECT_NEAR(shape.Volume, SignedVolume(mesh), shape.Volume * shape.Tolerance);
    }
}

TEST(Shapes, CornerNormalsAgreeWithTheirTrianglesAndTexelsStayInTheRegion)
{
    for (const TShapeCase& shape : SHAPES)
    {
        SCOPED_TRACE(shape.Name);
        CMesh mesh;
        shape.Build(mesh);
        for (const TTriangle& triangle : mesh.Triangles())
        {
            const TCorner* c = triangle.Corners;
            const Vector face = (c[1].Position - c[0].Position).Cross(c[2].Position - c[0].Position).Normalized();
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_NEAR(1, c[k].Normal.Length(), 1e-4f);
                EXPECT_GT(face.Dot(c[k].Normal), 0.3f);
                EXPECT_TRUE(REGION.Contains(c[k].Texel)) << c[k].Texel.x << ", " << c[k].Texel.y;
            }
        }
    }
}

TEST(Shapes, FlatFacesTakeTheWholeRegionInTheEnginesView)
{
    // The box's front (+x) face, seen from the front with z up: u grows towards -y, v downwards.
    CMesh mesh;
    TBoxSkin skin = TBoxSkin::All(TRegion{0, 0, 4, 4});
    skin.PosX = REGION;
    AddBox(mesh, CPlacement(), Vector(1, 1, 1), skin);
    int found = 0;
    for (const TTriangle& triangle : mesh.Triangles())
        for (const TCorner& corner : triangle.Corners)
            if (corner.Normal.x > 0.5f)
            {
                ++found;
                EXPECT_FLOAT_EQ(corner.Position.y < 0 ? REGION.At(1, 0).x : REGION.At(0, 0).x, corner.Texel.x);
                EXPECT_FLOAT_EQ(corner.Position.z > 0 ? REGION.At(0, 0).y : REGION.At(0, 1).y, corner.Texel.y);
            }
    EXPECT_EQ(6, found);
}

} // namespace
