// CMD2Writer: writes a mesh as an MD2 model, with the further frames of an animation if it is given some.
//
// The file has one skin name, the skin's texture coordinates in texels, the triangles in the mesh's order (three
// vertex indices and three texture-coordinate indices each), the frames, whose vertices are compressed to a byte
// per axis with each frame's scale and translation, and a command list that draws each triangle as a strip of
// three. Corners that compress to the same vertex and the same normal in the first frame, "stand", share one
// vertex record in every frame; each normal is the nearest entry of the format's normal table.
#pragma once

#include "Mesh.h"

#include <Orna/OrnaVector2.h>

#include <string>
#include <vector>

namespace Orna::SampleMedia {

// A frame after the first: its name, and the mesh in that pose, corner for corner the first frame's.
struct TMD2Frame
{
    std::string Name;
    CMesh Pose;
};

class CMD2Writer
{
public:
    // The mesh's texels must lie inside the skin; assertion failure otherwise, or for a mesh without triangles
    // or with more vertices than 16-bit indices reach, or for a pose of another number of triangles.
    CMD2Writer(const CMesh& mesh, const CVector2<int>& skinSize, const std::string& skinName,
               const std::vector<TMD2Frame>& moreFrames = {});

    // The whole file.
    const std::vector<unsigned char>& Bytes() const;

    // Writes the file, replacing an existing one; CLoadingFailed when it cannot be written.
    void Save(const std::string& fileName) const;

private:
    std::vector<unsigned char> m_Bytes;
};

} // namespace Orna::SampleMedia
