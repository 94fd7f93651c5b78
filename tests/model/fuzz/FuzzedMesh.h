// What the fuzz targets check: whatever the file, a decoder refuses it with CBadModelFile or makes a mesh that a
// model can be built from and drawn, with key frames and animations that an animated model takes without an
// assertion failure and can show in every pose. A mesh that is not stops the process, so libFuzzer keeps the
// input.
#pragma once

#include "internal/ModelMesh.h"
#include "internal/NormalTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace Orna::Fuzz {

inline void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "decoded mesh: %s\n", what);
    std::abort();
}

inline void CheckMesh(const TModelMesh& mesh)
{
    Require(!mesh.Vertices.empty() && mesh.Vertices.size() % 3 == 0, "a whole number of triangles");
    Require(mesh.Vertices.size() <= 65535, "16-bit indices");
    Require(mesh.Indices.size() == mesh.Vertices.size(), "one index a vertex");
    for (unsigned short index : mesh.Indices)
        Require(index < mesh.Vertices.size(), "indices address the vertices");
    for (const CModel::TVertex& vertex : mesh.Vertices)
        Require(std::fabs(vertex.Normal.Length() - 1) < 1e-3f, "normals from the table");
    const std::size_t skinBytes = 4 * static_cast<std::size_t>(mesh.SkinSize.x) * mesh.SkinSize.y;
    Require(mesh.Skin.size() == skinBytes, "a skin of its size");
}

inline void CheckAnimations(const CAnimatedModel::TKeyFrames& keyFrames)
{
    std::set<std::string> names;
    unsigned long next = 0;
    for (const CAnimatedModel::TAnimation& animation : keyFrames.Animations)
    {
        Require(animation.FirstFrame == next && animation.FrameCount > 0, "animations follow each other");
        next += animation.FrameCount;
        Require(names.insert(animation.Name).second && !animation.Name.empty(), "distinct names");
        Require(animation.FramesPerSecond > 0 && std::isfinite(animation.FramesPerSecond), "a positive rate");
        Require(animation.Intervals.empty() || animation.Intervals.size() == animation.FrameCount,
                "an interval a frame");
        for (std::size_t i = 0; i < animation.Intervals.size(); ++i)
            Require(animation.Intervals[i] > (i == 0 ? 0 : animation.Intervals[i - 1]), "increasing intervals");
    }
    Require(next == keyFrames.Frames.size(), "every frame in an animation");
}

inline void CheckKeyFrames(const TModelMesh& mesh)
{
    const CAnimatedModel::TKeyFrames& keyFrames = mesh.KeyFrames;
    Require(!keyFrames.Frames.empty(), "a frame at least");
    for (const CAnimatedModel::TKeyFrame& frame : keyFrames.Frames)
    {
        Require(frame.FirstVertex <= keyFrames.Vertices.size() &&
                    keyFrames.VertexCount <= keyFrames.Vertices.size() - frame.FirstVertex,
                "every frame's vertices");
        for (std::size_t i = 0; i < keyFrames.VertexCount; ++i)
            Require(keyFrames.Vertices[frame.FirstVertex + i].Normal < NORMAL_COUNT,
                    "normals in every frame from the table");
    }
    Require(keyFrames.CornerVertices.size() == mesh.Vertices.size(), "a key-frame vertex a corner");
    for (std::uint32_t vertex : keyFrames.CornerVertices)
        Require(vertex < keyFrames.VertexCount, "corners address key-frame vertices");
    CheckAnimations(keyFrames);
}

// One run of a fuzz target: the bytes decoded as a file of the decoder's format.
template <class TDecode>
int DecodeAndCheck(const std::uint8_t* Data, std::size_t Size, TDecode Decode)
{
    try
    {
        const TModelMesh mesh = Decode(CopyOfFile(Data, Size), 0xFFFFFFFFu);
        CheckMesh(mesh);
        CheckKeyFrames(mesh);
    }
    catch (const CBadModelFile&)
    {
    }
    return 0;
}

} // namespace Orna::Fuzz
