// What the model decoders make of a file (TModelMesh), and what the MD2 and MDL formats share: key-frame
// vertices and the checks of header fields.
//
// Both formats store a frame's vertices as compressed coordinates with a normal index, decoded with the frame's
// scale and translation. A mesh has one vertex per triangle corner, in key frame 0, and each triangle's corners
// in reversed order in its indices, as the loaders hand them to CModel; its key frames hold every frame of the
// file with the animations they make.
#pragma once

#include "ModelFileReader.h"
#include "PackedVertex.h"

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

// A model file in memory: its Size bytes from byte Start of Records on, Start a multiple of 4. It is held in records
// of 4 bytes so that key frames can stay where the file has them; the bytes around it are left as they are.
struct TFileBytes
{
    std::vector<CAnimatedModel::TPackedVertex> Records;
    std::size_t Start;
    std::size_t Size;

    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(Records.data()) + Start; }
};

// Records for a file of that many bytes with room for up to Slack bytes before it, uninitialised; Start is 0.
TFileBytes FileBytesOfSize(std::size_t Size, std::size_t Slack);
// The bytes copied into a TFileBytes.
TFileBytes CopyOfFile(const unsigned char* Bytes, std::size_t Size);

// Checks the normal indices of `Frames` frames of Count vertex records of 4 bytes, the first frame's at `Bytes`
// and each next one Stride bytes further, the first being frame `Frame` of the file; CBadModelFile naming the first
// vertex whose index the table does not have, and its frame from frame 1 on.
void CheckFrameVertices(const unsigned char* Bytes, std::size_t Count, std::size_t Frame, std::size_t Frames = 1,
                        std::size_t Stride = 0);

// Sizes the key frames' arrays for that many frames of VertexCount vertices each, to be filled by
// CopyFrameVertices with each frame's vertices one frame after the other.
void SizeForFrames(CAnimatedModel::TKeyFrames& KeyFrames, std::size_t Frames);

// Copies the vertices of that frame from `Bytes`, VertexCount records of 4 bytes checked to be in the file, to
// the frame's FirstVertex.
void CopyFrameVertices(CAnimatedModel::TKeyFrames& KeyFrames, const unsigned char* Bytes, std::size_t Frame);

// Sizes the mesh's arrays for that many triangles, to be filled by SetCorner.
void SizeForTriangles(TModelMesh& Mesh, std::size_t Triangles);

// The key-frame vertices of frame 0 decoded once, for all the corners that share them.
struct TDecodedVertex
{
    CVector3<float> Position;
    CVector3<float> Normal;
};
std::vector<TDecodedVertex> DecodeFirstFrame(const CAnimatedModel::TKeyFrames& KeyFrames);

// Corner c of the mesh, of triangle c / 3: its vertex from key-frame vertex `FrameVertex` decoded in frame 0, with
// its colour and texture coordinates, its index in reversed order within the triangle, and its key-frame vertex.
// The vertex is written member by member where it stands: one built aside and copied in is read back before its
// stores are done.
inline void SetCorner(TModelMesh& Mesh, std::size_t c, std::uint32_t FrameVertex, const TDecodedVertex& Decoded,
                      std::uint32_t Color, const CVector2<float>& TexCoords)
{
    CModel::TVertex& vertex = Mesh.Vertices[c];
    vertex.Position = Decoded.Position;
    vertex.Normal = Decoded.Normal;
    vertex.Color = Color;
    vertex.TexCoords = TexCoords;
    Mesh.Indices[c] = static_cast<unsigned short>(c - c % 3 + 2 - c % 3);
    Mesh.KeyFrames.CornerVertices[c] = FrameVertex;
}

// The checks of a header's fields that both formats make; CBadModelFile when the value is not one that a model
// can have.
void CheckSkinSize(std::int32_t Width, std::int32_t Height);
std::size_t CheckedTriangleCount(std::int32_t Count);
std::size_t CheckedFrameCount(std::int32_t Count);

} // namespace Orna
