#include "MDLQ1Decoder.h"

#include "QuakePalette.h"

#include <string>

namespace Orna {

namespace {

const std::int32_t MDL_IDENT = 0x4F504449; // "IDPO"
const std::int32_t MDL_VERSION = 6;

// The types of skins and frames: one picture or frame, or a group of them.
const std::int32_t SINGLE = 0;
const std::int32_t GROUP = 1;

// Bounding box corners and name of a frame.
const std::size_t FRAME_HEADER_SIZE = 4 + 4 + 16;
// Bounding box corners of a frame group.
const std::size_t GROUP_HEADER_SIZE = 4 + 4;

struct THeader
{
    CVector3<float> Scale;
    CVector3<float> Translate;
    std::size_t NumSkins;
    std::int32_t SkinWidth;
    std::int32_t SkinHeight;
    std::size_t NumVertices;
    std::size_t NumTriangles;
    std::size_t NumFrames;
};

// In skin texels.
struct TTexCoord
{
    bool OnSeam;
    std::int32_t S;
    std::int32_t T;
};

struct TTriangle
{
    bool FacesFront;
    std::size_t Vertices[3];
};

CVector3<float> ReadVector(CModelFileReader& reader)
{
    const float x = reader.ReadFloat(), y = reader.ReadFloat(), z = reader.ReadFloat();
    return CVector3<float>(x, y, z);
}

THeader ReadHeader(CModelFileReader& reader)
{
    if (reader.Remaining() < 8 || reader.ReadInt() != MDL_IDENT || reader.ReadInt() != MDL_VERSION)
        throw CBadModelFile("The file is not a valid model MDL (Quake1) !");
    reader.Begin("header");
    THeader header;
    header.Scale = ReadVector(reader);
    header.Translate = ReadVector(reader);
    reader.Skip(16); // bounding radius, eye position
    header.NumSkins = CheckedCount(reader.ReadInt(), "skins");
    header.SkinWidth = reader.ReadInt();
    header.SkinHeight = reader.ReadInt();
    header.NumVertices = CheckedCount(reader.ReadInt(), "vertices");
    header.NumTriangles = CheckedTriangleCount(reader.ReadInt());
    header.NumFrames = CheckedFrameCount(reader.ReadInt());
    reader.Skip(12); // sync type, flags, size
    CheckSkinSize(header.SkinWidth, header.SkinHeight);
    return header;
}

// The number of pictures or frames in a group ("skin", "pictures"), checked against the intervals that follow.
std::size_t ReadGroupCount(CModelFileReader& reader, const char* group, const char* items)
{
    const std::int32_t count = reader.ReadInt();
    if (count <= 0)
        throw CBadModelFile(std::string("A ") + group + " group has " + std::to_string(count) + " " + items);
    reader.Expect(static_cast<std::size_t>(count), 4);
    return static_cast<std::size_t>(count);
}

void CheckType(std::int32_t type, const char* what)
{
    if (type != SINGLE && type != GROUP)
        throw CBadModelFile(std::string("A ") + what + " has the type " + std::to_string(type) +
                            ", neither single nor group");
}

// The first picture of the skin, reading past the others of its group.
const unsigned char* ReadSkin(CModelFileReader& reader, std::size_t pictureSize)
{
    const std::int32_t type = reader.ReadInt();
    CheckType(type, "skin");
    const std::size_t pictures = type == GROUP ? ReadGroupCount(reader, "skin", "pictures") : 1;
    if (type == GROUP)
        reader.Skip(4 * pictures); // intervals
    reader.Expect(pictures, pictureSize);
    const unsigned char* first = reader.ReadBytes(pictureSize);
    reader.Skip((pictures - 1) * pictureSize);
    return first;
}

// The palette indices of the first skin's first picture, or null for a file without skins; the other skins are
// read past.
const unsigned char* ReadSkins(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("skins");
    const std::size_t texels = static_cast<std::size_t>(header.SkinWidth) * static_cast<std::size_t>(header.SkinHeight);
    const unsigned char* first = nullptr;
    for (std::size_t skin = 0; skin < header.NumSkins; ++skin)
    {
        const unsigned char* picture = ReadSkin(reader, texels);
        if (skin == 0)
            first = picture;
    }
    return first;
}

// The mesh's skin: the picture's palette indices as PXF_A8R8G8B8 texels with alpha 0, or one black texel.
void ExpandSkin(const unsigned char* picture, const THeader& header, TModelMesh& mesh)
{
    if (!picture)
    {
        mesh.SkinSize = CVector2<int>(1, 1);
        mesh.Skin.assign(4, 0);
        return;
    }
    mesh.SkinSize = CVector2<int>(header.SkinWidth, header.SkinHeight);
    const std::size_t texels = static_cast<std::size_t>(header.SkinWidth) * static_cast<std::size_t>(header.SkinHeight);
    mesh.Skin.resize(4 * texels);
    for (std::size_t j = 0; j < texels; ++j)
    {
        const unsigned char* rgb = QUAKE_PALETTE[picture[j]];
        unsigned char* texel = &mesh.Skin[4 * j];
        texel[0] = rgb[2];
        texel[1] = rgb[1];
        texel[2] = rgb[0];
        texel[3] = 0;
    }
}

std::vector<TTexCoord> ReadTexCoords(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("texture coordinates");
    reader.Expect(header.NumVertices, 12);
    std::vector<TTexCoord> texCoords(header.NumVertices);
    for (TTexCoord& texCoord : texCoords)
    {
        texCoord.OnSeam = reader.ReadInt() != 0;
        texCoord.S = reader.ReadInt();
        texCoord.T = reader.ReadInt();
    }
    return texCoords;
}

std::vector<TTriangle> ReadTriangles(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("triangles");
    reader.Expect(header.NumTriangles, 16);
    std::vector<TTriangle> triangles(header.NumTriangles);
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        triangles[t].FacesFront = reader.ReadInt() != 0;
        for (std::size_t& vertex : triangles[t].Vertices)
        {
            const std::int32_t index = reader.ReadInt();
            if (index < 0 || static_cast<std::size_t>(index) >= header.NumVertices)
                throw CBadModelFile("Triangle " + std::to_string(t) + " refers to vertex " + std::to_string(index) +
                                    " of " + std::to_string(header.NumVertices));
            vertex = static_cast<std::size_t>(index);
        }
    }
    return triangles;
}

// The number of frames of the next entry of the frames block, reading past the entry's type and group header.
std::size_t ReadFrameEntry(CModelFileReader& reader)
{
    const std::int32_t type = reader.ReadInt();
    CheckType(type, "frame");
    if (type == SINGLE)
        return 1;
    const std::size_t frames = ReadGroupCount(reader, "frame", "frames");
    reader.Skip(GROUP_HEADER_SIZE);
    reader.Skip(4 * frames); // intervals
    return frames;
}

// The first frame, reading past the others and past the rest of the first frame's group.
TFrame ReadFrames(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("frames");
    TFrame first{header.Scale, header.Translate, {}};
    for (std::size_t entry = 0; entry < header.NumFrames; ++entry)
    {
        const std::size_t frames = ReadFrameEntry(reader);
        for (std::size_t frame = 0; frame < frames; ++frame)
        {
            reader.Skip(FRAME_HEADER_SIZE);
            if (entry == 0 && frame == 0)
                first.Vertices = ReadPackedVertices(reader, header.NumVertices);
            else
                reader.Skip(4 * header.NumVertices);
        }
    }
    return first;
}

// The seam rule: a vertex on the seam of a back-facing triangle takes the back half of the skin.
CVector2<float> TexCoordsOf(const TTexCoord& st, bool facesFront, const THeader& header)
{
    const std::int32_t seam = !facesFront && st.OnSeam ? header.SkinWidth / 2 : 0;
    return CVector2<float>((static_cast<float>(st.S) + static_cast<float>(seam) + 0.5f) /
                               static_cast<float>(header.SkinWidth),
                           (static_cast<float>(st.T) + 0.5f) / static_cast<float>(header.SkinHeight));
}

void BuildTriangles(const THeader& header, const std::vector<TTexCoord>& texCoords,
                    const std::vector<TTriangle>& triangles, const TFrame& frame, std::uint32_t color, TModelMesh& mesh)
{
    mesh.Vertices.reserve(3 * triangles.size());
    mesh.Indices.reserve(3 * triangles.size());
    for (const TTriangle& triangle : triangles)
    {
        CModel::TVertex corners[3];
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t g = triangle.Vertices[k];
            corners[k] = UnpackVertex(frame, g, color, TexCoordsOf(texCoords[g], triangle.FacesFront, header));
        }
        AppendTriangle(mesh, corners);
    }
}

} // namespace

TModelMesh DecodeMDLQ1(const std::vector<unsigned char>& File, std::uint32_t Color)
{
    CModelFileReader reader(File);
    const THeader header = ReadHeader(reader);
    const unsigned char* skin = ReadSkins(reader, header);
    const std::vector<TTexCoord> texCoords = ReadTexCoords(reader, header);
    const std::vector<TTriangle> triangles = ReadTriangles(reader, header);
    const TFrame frame = ReadFrames(reader, header);
    TModelMesh mesh;
    ExpandSkin(skin, header, mesh);
    BuildTriangles(header, texCoords, triangles, frame, Color, mesh);
    return mesh;
}

} // namespace Orna
