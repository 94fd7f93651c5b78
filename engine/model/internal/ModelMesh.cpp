#include "ModelMesh.h"

#include "NormalTable.h"
#include "PackedVertex.h"

#include <algorithm>
#include <string>

namespace Orna {

namespace {

[[noreturn]] void RefuseNormal(const unsigned char* bytes, std::size_t frame)
{
    std::size_t i = 0;
    while (bytes[4 * i + 3] < NORMAL_COUNT)
        ++i;
    throw CBadModelFile("Vertex " + std::to_string(i) + (frame > 0 ? " of frame " + std::to_string(frame) : "") +
                        " has the normal index " + std::to_string(bytes[4 * i + 3]) + ", beyond the " +
                        std::to_string(NORMAL_COUNT) + " normals");
}

} // namespace

void SizeForFrames(CAnimatedModel::TKeyFrames& KeyFrames, std::size_t Frames)
{
    KeyFrames.Frames.resize(Frames);
    KeyFrames.Vertices.resize(Frames * KeyFrames.VertexCount);
}

void SetFrameVertices(CAnimatedModel::TKeyFrames& KeyFrames, const unsigned char* Bytes, std::size_t Frame)
{
    static_assert(sizeof(CAnimatedModel::TPackedVertex) == 4, "key-frame vertices are kept as the files store them");
    const std::size_t count = KeyFrames.VertexCount;
    unsigned char* destination = reinterpret_cast<unsigned char*>(KeyFrames.Vertices.data() + Frame * count);
    if (!CopyVertexRecords(Bytes, count, destination))
        RefuseNormal(Bytes, Frame);
}

std::vector<TDecodedVertex> DecodeFirstFrame(const CAnimatedModel::TKeyFrames& KeyFrames)
{
    std::vector<TDecodedVertex> decoded(KeyFrames.VertexCount);
    for (std::size_t i = 0; i < decoded.size(); ++i)
        decoded[i] = {UnpackPosition(KeyFrames.Frames[0], KeyFrames.Vertices[i]), UnpackNormal(KeyFrames.Vertices[i])};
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
