#include "Sway.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Orna::SampleMedia {

namespace {

// The lean at the top of the model, in radians, at the height of the swing.
const float LEAN = 0.3f;

CVector3<float> TurnedAboutX(const CVector3<float>& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return CVector3<float>(v.x, c * v.y - s * v.z, s * v.y + c * v.z);
}

// The pose in which the top of the model leans by `lean` radians, the bottom not at all.
CMesh Leaning(const CMesh& mesh, float bottom, float height, float lean)
{
    CMesh pose;
    for (const TTriangle& triangle : mesh.Triangles())
    {
        TCorner corners[3];
        for (int k = 0; k < 3; ++k)
        {
            const TCorner& corner = triangle.Corners[k];
            const float angle = lean * (corner.Position.z - bottom) / height;
            const CVector3<float> base(0, 0, bottom);
            corners[k] = {base + TurnedAboutX(corner.Position - base, angle), TurnedAboutX(corner.Normal, angle),
                          corner.Texel};
        }
        pose.AddTriangle(corners[0], corners[1], corners[2]);
    }
    return pose;
}

} // namespace

std::vector<TMD2Frame> SwayFrames(const CMesh& mesh, int count)
{
    float bottom = mesh.Triangles()[0].Corners[0].Position.z, top = bottom;
    for (const TTriangle& triangle : mesh.Triangles())
        for (const TCorner& corner : triangle.Corners)
        {
            bottom = std::min(bottom, corner.Position.z);
            top = std::max(top, corner.Position.z);
        }
    const float height = std::max(top - bottom, 1e-3f);
    std::vector<TMD2Frame> frames;
    for (int i = 0; i < count; ++i)
    {
        const float lean = LEAN * std::sin(6.2831853f * static_cast<float>(i) / static_cast<float>(count));
        frames.push_back({"sway" + std::to_string(i + 1), Leaning(mesh, bottom, height, lean)});
    }
    return frames;
}

} // namespace Orna::SampleMedia
