// What the fuzz targets check: whatever the file, a decoder refuses it with CBadModelFile or makes a mesh that a
// model can be built from and drawn. A mesh that is not stops the process, so libFuzzer keeps the input.
#pragma once

#include "internal/ModelMesh.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// One run of a fuzz target: the bytes decoded as a file of the decoder's format.
inline int DecodeAndCheck(const std::uint8_t* Data, std::size_t Size,
                          TModelMesh (*Decode)(const std::vector<unsigned char>&, std::uint32_t))
{
    const std::vector<unsigned char> file(Data, Data + Size);
    try
    {
        CheckMesh(Decode(file, 0xFFFFFFFFu));
    }
    catch (const CBadModelFile&)
    {
    }
    return 0;
}

} // namespace Orna::Fuzz
