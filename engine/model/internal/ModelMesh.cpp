/*
 * Holds the steps that take a model from checked header counts to stored key frames and a mesh
 * sized for its corners. The order matters: VertexCount must be set before SizeForFrames
 * multiplies by it, and a frame's FirstVertex before CopyFrameVertices uses it as the destination.
 * DecodeFirstFrame then reads frame 0 from those arrays.
 */
#include "ModelMesh.h"

#include "NormalTable.h"
#include "PackedVertex.h"
#include "ValueRanges.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Orna {

namespace {

[[noreturn]] void RefuseNormal(const unsigned char* bytes, std::size_t frame)
{
    // The search has no bound of its own: the caller must already know that this frame holds an
    // index of NORMAL_COUNT or more.
    std::size_t i = 0;
    while (bytes[4 * i + 3] < NORMAL_COUNT)
        ++i;
    throw CBadModelFile("Vertex " + std::to_string(i) + (frame > 0 ? " of frame " + std::to_string(frame) : "") +
                        " has the normal index " + std::to_string(bytes[4 * i + 3]) + ", beyond the " +
                        std::to_string(NORMAL_COUNT) + " normals");
}

} // namespace

// Slack and Size together are rounded up to whole records: 10 bytes without slack give (10 + 3) /
// 4 = 3 records, 12 bytes.
TFileBytes FileBytesOfSize(std::size_t Size, std::size_t Slack)
{
    static_assert(sizeof(CAnimatedModel::TPackedVertex) == 4, "key-frame vertices are kept as the files store them");
    // Records are built uninitialised: nothing is written before the file is.
    return {std::vector<CAnimatedModel::TPackedVertex>((Slack + Size + 3) / 4), 0, Size};
}

TFileBytes CopyOfFile(const unsigned char* Bytes, std::size_t Size)
{
    TFileBytes file = FileBytesOfSize(Size, 0);
    // An empty file has no records, so data() may be null, which memcpy must not be given even for
    // 0 bytes.
    if (Size > 0)
        std::memcpy(file.Records.data(), Bytes, Size);
    return file;
}

void CheckFrameVertices(const unsigned char* Bytes, std::size_t Count, std::size_t Frame, std::size_t Frames,
                        std::size_t Stride)
{
    // One pass over all the frames settles the usual case; only after a failure are they tested
    // one by one, to find the first bad frame for the message.
    if (HasTableNormals(Bytes, Count, Frames, Stride))
        return;
    for (std::size_t f = 0; f < Frames; ++f)
        if (!HasTableNormals(Bytes + f * Stride, Count, 1, 0))
            RefuseNormal(Bytes + f * Stride, Frame + f);
}

void SizeForFrames(CAnimatedModel::TKeyFrames& KeyFrames, std::size_t Frames)
{
    // Resizing keeps the frames already stored, so a decoder that learns its frame total as it
    // reads can grow the arrays one frame at a time.
    KeyFrames.Frames.resize(Frames);
    KeyFrames.Vertices.resize(Frames * KeyFrames.VertexCount);
}

void CopyFrameVertices(CAnimatedModel::TKeyFrames& KeyFrames, const unsigned char* Bytes, std::size_t Frame)
{
    std::memcpy(KeyFrames.Vertices.data() + KeyFrames.Frames[Frame].FirstVertex, Bytes, 4 * KeyFrames.VertexCount);
}

std::vector<TDecodedVertex> DecodeFirstFrame(const CAnimatedModel::TKeyFrames& KeyFrames)
{
    // At least one frame must exist here; CheckedFrameCount refuses a header with none.
    const CAnimatedModel::TKeyFrame& frame = KeyFrames.Frames[0];
    const CAnimatedModel::TPackedVertex* vertices = KeyFrames.Vertices.data() + frame.FirstVertex;
    std::vector<TDecodedVertex> decoded(KeyFrames.VertexCount);
    for (std::size_t i = 0; i < decoded.size(); ++i)
        decoded[i] = {UnpackPosition(frame, vertices[i]), UnpackNormal(vertices[i])};
    return decoded;
}

void SizeForTriangles(TModelMesh& Mesh, std::size_t Triangles)
{
    Mesh.Vertices.resize(3 * Triangles);
    Mesh.Indices.resize(3 * Triangles);
    Mesh.KeyFrames.CornerVertices.resize(3 * Triangles);
}

void CheckSkinSize(std::int32_t Width, std::int32_t Height)
{
    if (Width <= 0 || Height <= 0)
        throw CBadModelFile("The skin size is " + std::to_string(Width) + " x " + std::to_string(Height) +
                            ", not a positive size");
}

std::size_t CheckedTriangleCount(std::int32_t Count)
{
    const std::size_t triangles = CheckedCount(Count, "triangles");
    if (triangles == 0)
        throw CBadModelFile("The model has no triangle");
    // Each triangle gets three vertices of its own, so 65535 / 3 = 21845 triangles make 65535
    // vertices, the last with index 65534.
    if (triangles > MAX_TRIANGLES)
        throw CBadModelFile("The model has " + std::to_string(triangles) + " triangles, more than the " +
                            std::to_string(MAX_TRIANGLES) + " that 16-bit indices can address");
    return triangles;
}

std::size_t CheckedFrameCount(std::int32_t Count)
{
    const std::size_t frames = CheckedCount(Count, "frames");
    if (frames == 0)
        throw CBadModelFile("The model has no frame");
    return frames;
}

} // namespace Orna
