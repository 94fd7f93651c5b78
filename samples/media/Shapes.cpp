/*
 * Turns the dimensions of boxes, cylinders, ellipsoids and prisms into textured triangles appended
 * to the caller's mesh. Shapes are worked out in their own axes, and the placement is applied only
 * as corners are made. Box faces and the caps of cylinders and prisms end in AddPolygon, which
 * takes the normal from the order of the points, so that order decides which way a face looks.
 * Curved sides and prism sides compute their normals and texels directly. Nothing but the mesh
 * carries over from one call to the next.
 */
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Orna::SampleMedia {

namespace {

using Vector = CVector3<float>;

constexpr float PI = 3.14159265358979f;

// Only the directions matter: AddPolygon rescales the projections by their own range, so the
// length of an axis cancels out.
struct TAxes
{
    Vector U;
    Vector V;
};

// The directions of u and v on a flat face of outward normal n, in the shape's own axes.
TAxes FaceAxes(const Vector& n)
{
    // The cross product with z vanishes as the normal nears z, so steeper normals take the fixed
    // axes below. For n = (1, 0, 0) this branch gives u = (0, -1, 0) and v = (0, 0, -1), which is
    // downwards.
    if (std::fabs(n.z) < 0.5f)
    {
        const Vector u = n.Cross(Vector(0, 0, 1)).Normalized();
        return TAxes{u, n.Cross(u)};
    }
    return TAxes{Vector(0, -1, 0), Vector(n.z > 0 ? 1.0f : -1.0f, 0, 0)};
}

// The outward normal of a flat polygon wound counter-clockwise from outside.
Vector PlaneNormal(const std::vector<Vector>& points)
{
    // The first three points stand for the whole polygon, so they must not lie on one line.
    // Reversing the order of the points flips the normal.
    return (points[1] - points[0]).Cross(points[2] - points[0]).Normalized();
}

// Maps value from [low, high] to [0, 1]. A range without extent gives the middle instead of a
// division by zero.
float Span(float low, float high, float value)
{
    return high > low ? (value - low) / (high - low) : 0.5f;
}

// A flat convex polygon, counter-clockwise seen from outside, as a fan. Its texels are its points projected on
// the axes, spread over the region.
void AddPolygon(CMesh& mesh, const CPlacement& placement, const std::vector<Vector>& points, const TAxes& axes,
                const TRegion& region)
{
    const Vector normal = PlaneNormal(points);
    // The range is that of the whole polygon, so a trapezoid is not stretched to fill the region:
    // with a lower edge of half width 5.5 under an upper one of 8.5, the lower edge covers u from
    // 3 / 17 = 0.18 to 0.82.
    float lowU = points[0].Dot(axes.U), highU = lowU, lowV = points[0].Dot(axes.V), highV = lowV;
    for (const Vector& point : points)
    {
        lowU = std::min(lowU, point.Dot(axes.U));
        highU = std::max(highU, point.Dot(axes.U));
        lowV = std::min(lowV, point.Dot(axes.V));
        highV = std::max(highV, point.Dot(axes.V));
    }
    std::vector<TCorner> corners;
    for (const Vector& point : points)
        corners.push_back(
            TCorner{placement.Point(point), placement.Direction(normal),
                    region.At(Span(lowU, highU, point.Dot(axes.U)), Span(lowV, highV, point.Dot(axes.V)))});
    // n points give n - 2 triangles, all sharing corner 0: a quad becomes 0 1 2 and 0 2 3. A
    // polygon that is not convex would get triangles outside its outline.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        mesh.AddTriangle(corners[0], corners[i], corners[i + 1]);
}

void AddFlatFace(CMesh& mesh, const CPlacement& placement, const std::vector<Vector>& points, const TRegion& region)
{
    AddPolygon(mesh, placement, points, FaceAxes(PlaneNormal(points)), region);
}

// Corner i of a box has x from bit 0, y from bit 1 and z from bit 2 of i (bit set: the positive side).
void AddHexahedron(CMesh& mesh, const CPlacement& placement, const std::array<Vector, 8>& c, const TBoxSkin& skin)
{
    // Each list runs counter-clockwise seen from outside. Here c[3] - c[1] points along +y and
    // c[7] - c[1] along +y and +z, so their cross product points along +x.
    AddFlatFace(mesh, placement, {c[1], c[3], c[7], c[5]}, skin.PosX);
    AddFlatFace(mesh, placement, {c[0], c[4], c[6], c[2]}, skin.NegX);
    AddFlatFace(mesh, placement, {c[2], c[6], c[7], c[3]}, skin.PosY);
    AddFlatFace(mesh, placement, {c[0], c[1], c[5], c[4]}, skin.NegY);
    AddFlatFace(mesh, placement, {c[4], c[5], c[7], c[6]}, skin.PosZ);
    AddFlatFace(mesh, placement, {c[0], c[2], c[3], c[1]}, skin.NegZ);
}

// Both rectangles are centred on z, so the four sides stay flat even when the halves differ, as
// AddPolygon needs.
std::array<Vector, 8> HexahedronCorners(const CVector2<float>& bottomHalf, const CVector2<float>& topHalf, float bottom,
                                        float top)
{
    std::array<Vector, 8> corners;
    for (int i = 0; i < 8; ++i)
    {
        const CVector2<float>& half = (i & 4) ? topHalf : bottomHalf;
        corners[i] = Vector((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? top : bottom);
    }
    return corners;
}

// The first point is not repeated at the end. The clockwise order serves faces looking towards -z:
// with 12 segments, point 1 lies at 30 degrees counter-clockwise and at 330 clockwise.
std::vector<Vector> Circle(float radius, float z, int segments, bool counterClockwise)
{
    std::vector<Vector> points;
    for (int i = 0; i < segments; ++i)
    {
        const float angle = 2 * PI * (counterClockwise ? i : segments - i) / segments;
        points.push_back(Vector(radius * std::cos(angle), radius * std::sin(angle), z));
    }
    return points;
}

void AddExtrusionCaps(CMesh& mesh, const CPlacement& placement, const std::vector<CVector2<float>>& outline,
                      float depth, const TRegion& cap)
{
    std::vector<Vector> front, back;
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        // Walking the outline backwards makes the -z cap counter-clockwise from its own outside,
        // so its normal comes out as -z.
        const CVector2<float>& reversed = outline[outline.size() - 1 - i];
        front.push_back(Vector(outline[i].x, outline[i].y, depth / 2));
        back.push_back(Vector(reversed.x, reversed.y, -depth / 2));
    }
    AddPolygon(mesh, placement, front, TAxes{Vector(1, 0, 0), Vector(0, -1, 0)}, cap);
    AddPolygon(mesh, placement, back, TAxes{Vector(-1, 0, 0), Vector(0, -1, 0)}, cap);
}

// One flat quad per edge of the outline; u runs along the outline, v from the +z edge to the -z edge.
void AddExtrusionSides(CMesh& mesh, const CPlacement& placement, const std::vector<CVector2<float>>& outline,
                       float depth, const TRegion& sides)
{
    const std::size_t count = outline.size();
    // Holds count + 1 running lengths, the last being the perimeter. The closing edge returns to
    // point 0 but ends at u = 1; reading point 0's own distance of 0 would run the whole region
    // backwards.
    std::vector<float> distance(1, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
    {
        const CVector2<float> edge = outline[(i + 1) % count] - outline[i];
        distance.push_back(distance.back() + std::hypot(edge.x, edge.y));
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t next = (i + 1) % count;
        const Vector edge(outline[next].x - outline[i].x, outline[next].y - outline[i].y, 0);
        // For a counter-clockwise outline the outside lies to the right of the edge: an edge along
        // +x gives the normal -y. Neighbouring points must differ, or the edge has no direction.
        const Vector normal = placement.Direction(Vector(edge.y, -edge.x, 0).Normalized());
        auto corner = [&](std::size_t k, float along, float z) {
            return TCorner{placement.Point(Vector(outline[k].x, outline[k].y, z)), normal,
                           sides.At(along / distance.back(), z > 0 ? 0.0f : 1.0f)};
        };
        mesh.AddQuad(corner(i, distance[i], -depth / 2), corner(next, distance[i + 1], -depth / 2),
                     corner(next, distance[i + 1], depth / 2), corner(i, distance[i], depth / 2));
    }
}

} // namespace

void AddBox(CMesh& mesh, const CPlacement& placement, const CVector3<float>& halfSize, const TBoxSkin& skin)
{
    const CVector2<float> half(halfSize.x, halfSize.y);
    AddHexahedron(mesh, placement, HexahedronCorners(half, half, -halfSize.z, halfSize.z), skin);
}

void AddTaperedBox(CMesh& mesh, const CPlacement& placement, const CVector2<float>& bottomHalf,
                   const CVector2<float>& topHalf, float height, const TBoxSkin& skin)
{
    AddHexahedron(mesh, placement, HexahedronCorners(bottomHalf, topHalf, 0, height), skin);
}

void AddCylinder(CMesh& mesh, const CPlacement& placement, float bottomRadius, float topRadius, float height,
                 int segments, const TRegion& side, const TRegion& cap)
{
    // Tilts the side normals to stand at right angles to the slanted side; the height must not be
    // zero. Radii 3.4 and 3.2 over a height of 2 give 0.1, a slight upward tilt.
    const float slope = (bottomRadius - topRadius) / height;
    auto corner = [&](int i, bool top) {
        const float angle = 2 * PI * i / segments;
        const float radius = top ? topRadius : bottomRadius;
        const Vector local(radius * std::cos(angle), radius * std::sin(angle), top ? height : 0);
        const Vector normal = Vector(std::cos(angle), std::sin(angle), slope).Normalized();
        // i may equal segments: that corner lies where corner 0 does but has u = 0 instead of 1,
        // so the last segment does not wrap back across the region.
        return TCorner{placement.Point(local), placement.Direction(normal),
                       side.At(1 - static_cast<float>(i) / segments, top ? 0.0f : 1.0f)};
    };
    for (int i = 0; i < segments; ++i)
    {
        // A radius of zero draws that end together into a point, so the triangle with its edge
        // there would be empty and is left out, as is the cap.
        if (topRadius > 0)
            mesh.AddTriangle(corner(i, false), corner(i + 1, true), corner(i, true));
        if (bottomRadius > 0)
            mesh.AddTriangle(corner(i, false), corner(i + 1, false), corner(i + 1, true));
    }
    if (topRadius > 0)
        AddFlatFace(mesh, placement, Circle(topRadius, height, segments, true), cap);
    if (bottomRadius > 0)
        AddFlatFace(mesh, placement, Circle(bottomRadius, 0, segments, false), cap);
}

void AddEllipsoid(CMesh& mesh, const CPlacement& placement, const CVector3<float>& radii, int slices, int stacks,
                  const TRegion& region)
{
    auto corner = [&](int stack, int slice) {
        const float latitude = PI * stack / stacks;
        const float longitude = PI * (2.0f * slice / slices - 1);
        const Vector unit(std::sin(latitude) * std::cos(longitude), std::sin(latitude) * std::sin(longitude),
                          std::cos(latitude));
        const Vector local(unit.x * radii.x, unit.y * radii.y, unit.z * radii.z);
        // Dividing by the radii gives the ellipsoid's true normal; scaling the unit vector as the
        // position is scaled would lean it towards the long axis. No radius may be zero.
        const Vector normal = Vector(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z).Normalized();
        return TCorner{placement.Point(local), placement.Direction(normal),
                       region.At(1 - static_cast<float>(slice) / slices, static_cast<float>(stack) / stacks)};
    };
    // Stacks run from the top pole down. With 12 slices and 8 stacks the two pole rows give 12
    // triangles each and the other six 24, 168 in all. Fewer than two stacks give none.
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice)
        {
            // The rows at the poles shrink to a point: one triangle of each of their quads is empty.
            if (stack > 0)
                mesh.AddTriangle(corner(stack, slice), corner(stack + 1, slice + 1), corner(stack, slice + 1));
            if (stack + 1 < stacks)
                mesh.AddTriangle(corner(stack, slice), corner(stack + 1, slice), corner(stack + 1, slice + 1));
        }
}

// A clockwise outline would turn both the caps and the sides inside out, since their normals and
// winding follow its order.
void AddExtrusion(CMesh& mesh, const CPlacement& placement, const std::vector<CVector2<float>>& outline, float depth,
                  const TRegion& sides, const TRegion& cap)
{
    AddExtrusionCaps(mesh, placement, outline, depth, cap);
    AddExtrusionSides(mesh, placement, outline, depth, sides);
}

} // namespace Orna::SampleMedia
