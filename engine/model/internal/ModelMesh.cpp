#include "ModelMesh.h"

#include "NormalTable.h"
#include "PackedVertex.h"

#include <algorithm>
#include <string>

namespace Orna {

namespace {

// The largest normal index of the records, which the table's size is checked against once for the block.
unsigned char LargestNormal(const unsigned char* bytes, std::size_t count)
{
    unsigned char largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max(largest, bytes[4 * i + 3]);
    return largest;
}

} // namespace

void AppendFrameVertices(CAnimatedModel::TKeyFrames& KeyFrames, const unsigned char* Bytes, std::size_t Frame)
{
    const std::size_t count = KeyFrames.VertexCount;
    if (LargestNormal(Bytes, count) >= NORMAL_COUNT)
    {
        std::size_t i = 0;
        while (Bytes[4 * i + 3] < NORMAL_COUNT)
            ++i;
        throw CBadModelFile("Vertex " + std::to_string(i) + (Frame > 0 ? " of frame " + std::to_string(Frame) : "") +
                            " has the normal index " + std::to_string(Bytes[4 * i + 3]) + ", beyond the " +
                            std::to_string(NORMAL_COUNT) + " normals");
    }
    const std::size_t start = KeyFrames.Vertices.size();
    KeyFrames.Vertices.resize(start + count);
    static_assert(sizeof(CAnimatedModel::TPackedVertex) == 4, "key-frame vertices are kept as the files store them");
    std::copy(Bytes, Bytes + 4 * count, reinterpret_cast<unsigned char*>(KeyFrames.Vertices.data() + start));
}

void AppendTriangle(TModelMesh& Mesh, const std::uint32_t (&FrameVertices)[3], std::uint32_t Color,
                    const CVector2<float> (&TexCoords)[3])
{
    const CAnimatedModel::TKeyFrame& frame = Mesh.KeyFrames.Frames[0];
    const unsigned short first = static_cast<unsigned short>(Mesh.Vertices.size());
    for (int k = 0; k < 3; ++k)
    {
        const CAnimatedModel::TPackedVertex& vertex = Mesh.KeyFrames.Vertices[FrameVertices[k]];
        Mesh.Vertices.push_back({UnpackPosition(frame, vertex), UnpackNormal(vertex), Color, TexCoords[k]});
        Mesh.KeyFrames.CornerVertices.push_back(FrameVertices[k]);
    }
    for (unsigned short corner : {2, 1, 0})
        Mesh.Indices.push_back(static_cast<unsigned short>(first + corner));
}

void ReserveTriangles(TModelMesh& Mesh, std::size_t Triangles)
{
    Mesh.Vertices.reserve(3 * Triangles);
    Mesh.Indices.reserve(3 * Triangles);
    Mesh.KeyFrames.CornerVertices.reserve(3 * Triangles);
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
