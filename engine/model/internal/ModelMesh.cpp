#include "ModelMesh.h"

#include "NormalTable.h"

#include <string>

namespace Orna {

std::vector<TPackedVertex> ReadPackedVertices(CModelFileReader& Reader, std::size_t Count)
{
    Reader.Expect(Count, 4);
    std::vector<TPackedVertex> vertices(Count);
    for (std::size_t i = 0; i < Count; ++i)
    {
        const unsigned char* bytes = Reader.ReadBytes(4);
        if (bytes[3] >= NORMAL_COUNT)
            throw CBadModelFile("Vertex " + std::to_string(i) + " has the normal index " + std::to_string(bytes[3]) +
                                ", beyond the " + std::to_string(NORMAL_COUNT) + " normals");
        vertices[i] = {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    return vertices;
}

CModel::TVertex UnpackVertex(const TFrame& Frame, std::size_t Index, std::uint32_t Color,
                             const CVector2<float>& TexCoords)
{
    const TPackedVertex& packed = Frame.Vertices[Index];
    const float* normal = NORMAL_TABLE[packed.Normal];
    return {CVector3<float>(packed.X * Frame.Scale.x + Frame.Translate.x, packed.Y * Frame.Scale.y + Frame.Translate.y,
                            packed.Z * Frame.Scale.z + Frame.Translate.z),
            CVector3<float>(normal[0], normal[1], normal[2]), Color, TexCoords};
}

void AppendTriangle(TModelMesh& Mesh, const CModel::TVertex (&Corners)[3])
{
    const unsigned short first = static_cast<unsigned short>(Mesh.Vertices.size());
    Mesh.Vertices.insert(Mesh.Vertices.end(), Corners, Corners + 3);
    for (unsigned short corner : {2, 1, 0})
        Mesh.Indices.push_back(static_cast<unsigned short>(first + corner));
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
