// What the model decoders make of a file (TModelMesh), and what the MD2 and MDL formats share: frame records
// and the checks of header fields.
//
// Both formats store a frame's vertices as compressed coordinates with a normal index, decoded with the frame's
// scale and translation. A mesh has one vertex per triangle corner and each triangle's corners in reversed
// order in its indices, as the loaders hand them to CModel.
#pragma once

#include "ModelFileReader.h"

#include <Orna/OrnaModel.h>
#include <Orna/OrnaVector2.h>
#include <Orna/OrnaVector3.h>

#include <cstddef>
#include <cstdint>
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
};

// A frame vertex as stored: compressed coordinates and an index into the normal table.
struct TPackedVertex
{
    unsigned char X, Y, Z;
    unsigned char Normal;
};

struct TFrame
{
    CVector3<float> Scale;
    CVector3<float> Translate;
    std::vector<TPackedVertex> Vertices;
};

// Reads Count packed vertices of 4 bytes; CBadModelFile when one has a normal index the table does not have.
std::vector<TPackedVertex> ReadPackedVertices(CModelFileReader& Reader, std::size_t Count);

// The frame's vertex of that index (which must exist), decoded, with the colour and texture coordinates.
CModel::TVertex UnpackVertex(const TFrame& Frame, std::size_t Index, std::uint32_t Color,
                             const CVector2<float>& TexCoords);

// Appends the triangle's corners as three vertices, and their indices in reversed order.
void AppendTriangle(TModelMesh& Mesh, const CModel::TVertex (&Corners)[3]);

// The checks of a header's fields that both formats make; CBadModelFile when the value is not one that a model
// can have.
void CheckSkinSize(std::int32_t Width, std::int32_t Height);
std::size_t CheckedTriangleCount(std::int32_t Count);
std::size_t CheckedFrameCount(std::int32_t Count);

} // namespace Orna
