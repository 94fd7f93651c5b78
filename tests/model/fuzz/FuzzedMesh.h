// What a decoded mesh must be whatever the file was: something a model can be built from and drawn. A fuzz
// target that finds otherwise stops the process, so libFuzzer keeps the input.
#pragma once

#include "internal/ModelMesh.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

} // namespace Orna::Fuzz
