/*
 * Builds the meshes, texture and matrices that the display benchmarks draw. Both meshes pass their
 * triangles through AddOutwardTriangle, which settles the winding from the geometry, so the index
 * lists need not be in a consistent order. That works only for convex shapes around the origin.
 * The matrices are laid out for row vectors: in a product, the leftmost transform acts first.
 */
#include "OrnaBenchScene.h"

#include <cmath>
#include <cstdint>

namespace Orna::Bench {

namespace {

const float PI = 3.14159265f;

// Red, green, blue and alpha bytes in memory order, as the OpenGL render system converts colours.
std::uint32_t VertexColor(unsigned char red, unsigned char green, unsigned char blue)
{
    // Red sits in the lowest byte, which comes first in memory on a little-endian machine: 0x30,
    // 0x50, 0xC0 gives 0xFFC05030.
    return 0xFF000000u | static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(green) << 8 | red;
}

unsigned char Ramp(float fraction)
{
    // Maps 0 to 55 and 1 to 255; a fraction above 1 would not fit the byte.
    return static_cast<unsigned char>(55 + 200 * fraction);
}

// Adds the triangle turned to be counter-clockwise seen from outside a mesh centred on the origin; one without
// area goes in as it is.
void AddOutwardTriangle(TMesh& mesh, unsigned short a, unsigned short b, unsigned short c)
{
    const CVector3<float>& pa = mesh.Vertices[a].Position;
    const CVector3<float> normal = (mesh.Vertices[b].Position - pa).Cross(mesh.Vertices[c].Position - pa);
    const CVector3<float> centre = (pa + mesh.Vertices[b].Position + mesh.Vertices[c].Position) * (1.0f / 3);
    // A normal pointing against the centre's direction from the origin faces inward, and swapping
    // two corners reverses it.
    if (normal.Dot(centre) < 0)
        std::swap(b, c);
    mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

} // namespace

// Both counts must be at least 1, since they are divisors, and (slices + 1) * (stacks + 1) may not
// exceed 65536, the reach of a 16-bit index: 255 x 255 just fits.
TMesh Sphere(unsigned int slices, unsigned int stacks)
{
    TMesh mesh;
    mesh.Vertices.reserve(static_cast<std::size_t>(slices + 1) * (stacks + 1));
    for (unsigned int stack = 0; stack <= stacks; ++stack)
    {
        const float v = static_cast<float>(stack) / stacks;
        const float latitude = PI * v;
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam.
        for (unsigned int slice = 0; slice <= slices; ++slice)
        {
            const float u = static_cast<float>(slice) / slices;
            const float longitude = 2 * PI * u;
            const CVector3<float> position(std::sin(latitude) * std::cos(longitude), std::cos(latitude),
                                           std::sin(latitude) * std::sin(longitude));
            // On a unit sphere the position is also the normal.
            mesh.Vertices.push_back({position, position, VertexColor(Ramp(u), Ramp(v), Ramp(1 - u)), {u, v}});
        }
    }
    mesh.Indices.reserve(6 * static_cast<std::size_t>(slices) * stacks);
    const unsigned int row = slices + 1;
    for (unsigned int stack = 0; stack < stacks; ++stack)
    {
        for (unsigned int slice = 0; slice < slices; ++slice)
        {
            const auto corner = [&](unsigned int s, unsigned int t) {
                return static_cast<unsigned short>(t * row + s);
            };
            const unsigned short topLeft = corner(slice, stack), topRight = corner(slice + 1, stack);
            const unsigned short bottomLeft = corner(slice, stack + 1), bottomRight = corner(slice + 1, stack + 1);
            // The two triangles share the diagonal from topRight to bottomLeft. With 4 slices a
            // row has 5 vertices, so slice 1 of stack 2 gives 11, 16, 12 and 12, 16, 17 before any
            // turning.
            AddOutwardTriangle(mesh, topLeft, bottomLeft, topRight);
            AddOutwardTriangle(mesh, topRight, bottomLeft, bottomRight);
        }
    }
    return mesh;
}

TMesh Cube()
{
    TMesh mesh;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z, and likewise full or
        // dim red, green and blue: corner 5 is (0.6, -0.6, 0.6) in magenta.
        const float x = corner & 1 ? 0.6f : -0.6f, y = corner & 2 ? 0.6f : -0.6f, z = corner & 4 ? 0.6f : -0.6f;
        const auto on = [corner](int bit) { return static_cast<unsigned char>(corner & bit ? 255 : 40); };
        mesh.Vertices.push_back(
            {{x, y, z}, CVector3<float>(x, y, z).Normalized(), VertexColor(on(1), on(2), on(4)), {x + 0.5f, y + 0.5f}});
    }
    // Each face as two triangles of corners; AddOutwardTriangle turns them to face out.
    const unsigned short faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                        {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    for (const auto& face : faces)
    {
        // Entries 1 and 2 of a face must be opposite corners, as they form the edge both triangles
        // share.
        AddOutwardTriangle(mesh, face[0], face[1], face[2]);
        AddOutwardTriangle(mesh, face[2], face[1], face[3]);
    }
    return mesh;
}

CImage CheckerImage()
{
    CImage image(CVector2<int>(256, 256), PXF_A8R8G8B8);
    // Integer division makes 8 x 8 checks of 32 pixels: x = 40, y = 0 gives 1 + 0, odd, hence
    // yellow.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.SetPixel(x, y, ((x / 32) + (y / 32)) % 2 ? CColor(0xFF, 0xE0, 0x40) : CColor(0x30, 0x50, 0xC0));
    return image;
}

CMatrix4 Projection(unsigned int width, unsigned int height)
{
    const float nearPlane = 0.5f, farPlane = 20.0f;
    const float focal = 1.0f / std::tan(PI / 6);
    // The matrix GL reads column by column is stored row by row here, so this is the transposed frustum.
    CMatrix4 m = CMatrix4::MakeZero();
    m(0, 0) = focal * static_cast<float>(height) / static_cast<float>(width);
    m(1, 1) = focal;
    // Depth maps to -1..1 after the division by w = -z: z = -0.5 gives -0.5 / 0.5 = -1, and z =
    // -20 gives 20 / 20 = 1.
    m(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m(2, 3) = -1.0f;
    m(3, 2) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

CMatrix4 View(int frame)
{
    // One degree per frame, repeating after 360: frame 450 looks like frame 90.
    const float angle = static_cast<float>(frame % 360) * PI / 180;
    // Turn, then tilt, then move back: translating first would swing the mesh around the camera.
    return CMatrix4::MakeRotationY(angle) * CMatrix4::MakeRotationX(0.4f) * CMatrix4::MakeTranslation(0, 0, -3);
}

} // namespace Orna::Bench
