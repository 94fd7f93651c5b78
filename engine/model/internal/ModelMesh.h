// What the model decoders make of a file (TModelMesh), and what the MD2 and MDL formats share: key-frame
// vertices and the checks of header fields.
//
// Both formats store a frame's vertices as compressed coordinates with a normal index, decoded with the frame's
// scale and translation. A mesh has one vertex per triangle corner, in key frame 0, and each triangle's corners
// in reversed order in its indices, as the loaders hand them to CModel; its key frames hold every frame of the
// file with the animations they make.
#pragma once

#include "ModelFileReader.h"

#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaVector2.h>
#include <Orna/OrnaVector3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orna {

// The most triangles whose three indices a 16-bit index can address.
constexpr std::size_t MAX_TRIANGLES = 65535 / 3;

struct TModelMesh
{
    std::vector<CModel::TVertex> Vertices;
    std::vector<unsigned short> Indices;
    // The skin's texels in PXF_A8R8G8B8 byte order, top row first; none for a format without skin.
    CVector2<int> SkinSize;
    std::vector<unsigned char> Skin;
    CAnimatedModel::TKeyFrames KeyFrames;
};

// Appends the frame's VertexCount vertices from `Bytes` (4 bytes each, checked to be in the file) to the key
// frames; CBadModelFile when one has a normal index the table does not have. `Frame` is the frame's index, which
// the message names from frame 1 on.
void AppendFrameVertices(CAnimatedModel::TKeyFrames& KeyFrames, const unsigned char* Bytes, std::size_t Frame);

// The key-frame vertices of one triangle's corners in key frame 0, with their colour and texture coordinates,
// appended to the mesh as three vertices, their indices in reversed order and their key-frame vertices.
void AppendTriangle(TModelMesh& Mesh, const std::uint32_t (&FrameVertices)[3], std::uint32_t Color,
                    const CVector2<float> (&TexCoords)[3]);

// Sizes the mesh's arrays for that many triangles.
void ReserveTriangles(TModelMesh& Mesh, std::size_t Triangles);

// The checks of a header's fields that both formats make; CBadModelFile when the value is not one that a model
// can have.
void CheckSkinSize(std::int32_t Width, std::int32_t Height);
std::size_t CheckedTriangleCount(std::int32_t Count);
std::size_t CheckedFrameCount(std::int32_t Count);

} // namespace Orna
