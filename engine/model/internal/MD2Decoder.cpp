#include "MD2Decoder.h"

#include <string>

namespace Orna {

namespace {

const std::int32_t MD2_IDENT = 0x32504449; // "IDP2"
const std::int32_t MD2_VERSION = 8;

struct THeader
{
    std::int32_t SkinWidth;
    std::int32_t SkinHeight;
    std::size_t NumVertices;
    std::size_t NumTexCoords;
    std::size_t NumTriangles;
    std::int32_t TexCoordsOffset;
    std::int32_t TrianglesOffset;
    std::int32_t FramesOffset;
};

// In skin texels.
struct TTexCoord
{
    std::int16_t S;
    std::int16_t T;
};

struct TTriangle
{
    std::uint16_t Vertices[3];
    std::uint16_t TexCoords[3];
};

THeader ReadHeader(CModelFileReader& reader)
{
    if (reader.Remaining() < 8 || reader.ReadInt() != MD2_IDENT || reader.ReadInt() != MD2_VERSION)
        throw CBadModelFile("The file is not a valid model MD2 !");
    reader.Begin("header");
    THeader header;
    header.SkinWidth = reader.ReadInt();
    header.SkinHeight = reader.ReadInt();
    reader.Skip(8); // frame size, number of skins
    header.NumVertices = CheckedCount(reader.ReadInt(), "vertices");
    header.NumTexCoords = CheckedCount(reader.ReadInt(), "texture coordinates");
    header.NumTriangles = CheckedTriangleCount(reader.ReadInt());
    reader.Skip(4); // number of GL commands
    CheckedFrameCount(reader.ReadInt());
    reader.Skip(4); // offset of the skins
    header.TexCoordsOffset = reader.ReadInt();
    header.TrianglesOffset = reader.ReadInt();
    header.FramesOffset = reader.ReadInt();
    reader.Skip(8); // offsets of the GL commands and of the end
    CheckSkinSize(header.SkinWidth, header.SkinHeight);
    return header;
}

std::vector<TTexCoord> ReadTexCoords(CModelFileReader& reader, const THeader& header)
{
    reader.Seek(header.TexCoordsOffset, "texture coordinates");
    reader.Expect(header.NumTexCoords, 4);
    std::vector<TTexCoord> texCoords(header.NumTexCoords);
    for (TTexCoord& texCoord : texCoords)
    {
        texCoord.S = reader.ReadShort();
        texCoord.T = reader.ReadShort();
    }
    return texCoords;
}

void CheckIndex(std::size_t triangle, std::size_t index, std::size_t count, const char* what)
{
    if (index >= count)
        throw CBadModelFile("Triangle " + std::to_string(triangle) + " refers to " + what + " " +
                            std::to_string(index) + " of " + std::to_string(count));
}

std::vector<TTriangle> ReadTriangles(CModelFileReader& reader, const THeader& header)
{
    reader.Seek(header.TrianglesOffset, "triangles");
    reader.Expect(header.NumTriangles, 12);
    std::vector<TTriangle> triangles(header.NumTriangles);
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        for (std::uint16_t& vertex : triangles[t].Vertices)
        {
            vertex = reader.ReadUnsignedShort();
            CheckIndex(t, vertex, header.NumVertices, "vertex");
        }
        for (std::uint16_t& texCoord : triangles[t].TexCoords)
        {
            texCoord = reader.ReadUnsignedShort();
            CheckIndex(t, texCoord, header.NumTexCoords, "texture coordinates");
        }
    }
    return triangles;
}

TFrame ReadFirstFrame(CModelFileReader& reader, const THeader& header)
{
    reader.Seek(header.FramesOffset, "first frame");
    TFrame frame;
    for (float* value :
         {&frame.Scale.x, &frame.Scale.y, &frame.Scale.z, &frame.Translate.x, &frame.Translate.y, &frame.Translate.z})
        *value = reader.ReadFloat();
    reader.Skip(16); // name
    frame.Vertices = ReadPackedVertices(reader, header.NumVertices);
    return frame;
}

TModelMesh BuildMesh(const THeader& header, const std::vector<TTexCoord>& texCoords,
                     const std::vector<TTriangle>& triangles, const TFrame& frame, std::uint32_t color)
{
    const float width = static_cast<float>(header.SkinWidth), height = static_cast<float>(header.SkinHeight);
    TModelMesh mesh;
    mesh.Vertices.reserve(3 * triangles.size());
    mesh.Indices.reserve(3 * triangles.size());
    for (const TTriangle& triangle : triangles)
    {
        CModel::TVertex corners[3];
        for (int k = 0; k < 3; ++k)
        {
            const TTexCoord& st = texCoords[triangle.TexCoords[k]];
            corners[k] = UnpackVertex(frame, triangle.Vertices[k], color, CVector2<float>(st.S / width, st.T / height));
        }
        AppendTriangle(mesh, corners);
    }
    return mesh;
}

} // namespace

TModelMesh DecodeMD2(const std::vector<unsigned char>& File, std::uint32_t Color)
{
    CModelFileReader reader(File);
    const THeader header = ReadHeader(reader);
    const std::vector<TTexCoord> texCoords = ReadTexCoords(reader, header);
    const std::vector<TTriangle> triangles = ReadTriangles(reader, header);
    const TFrame frame = ReadFirstFrame(reader, header);
    return BuildMesh(header, texCoords, triangles, frame, Color);
}

} // namespace Orna
