#include "MDLQ1Decoder.h"

#include "AnimationTable.h"
#include "QuakePalette.h"

#include <cmath>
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
const std::size_t FRAME_NAME_OFFSET = 8;
const std::size_t FRAME_NAME_SIZE = 16;
const std::size_t TEXCOORD_SIZE = 12;
const std::size_t TRIANGLE_SIZE = 16;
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

const unsigned char* TexCoordBlock(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("texture coordinates");
    return reader.Block(header.NumVertices, TEXCOORD_SIZE);
}

// The triangles' block, each index checked to address a vertex.
const unsigned char* TriangleBlock(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("triangles");
    const unsigned char* block = reader.Block(header.NumTriangles, TRIANGLE_SIZE);
    for (std::size_t t = 0; t < header.NumTriangles; ++t)
        for (int k = 1; k <= 3; ++k)
        {
            const std::int32_t index = LoadInt(block + TRIANGLE_SIZE * t + 4 * k);
            if (index < 0 || static_cast<std::size_t>(index) >= header.NumVertices)
                throw CBadModelFile("Triangle " + std::to_string(t) + " refers to vertex " + std::to_string(index) +
                                    " of " + std::to_string(header.NumVertices));
        }
    return block;
}

// The intervals of a frame group of that many frames, checked to be increasing times.
std::vector<float> ReadIntervals(CModelFileReader& reader, std::size_t frames)
{
    const unsigned char* block = reader.Block(frames, 4);
    std::vector<float> intervals(frames);
    for (std::size_t i = 0; i < frames; ++i)
        intervals[i] = LoadFloat(block + 4 * i);
    // Intervals so short that the group's rate is not a number a float holds are refused with them.
    if (!AreIncreasingTimes(intervals) || !std::isfinite(static_cast<float>(frames) / intervals.back()))
        throw CBadModelFile("The intervals of a frame group are not increasing positive times");
    return intervals;
}

// The next entry of the frames block as its frames, reading past the entry's type and group header.
TFrameEntry ReadFrameEntry(CModelFileReader& reader)
{
    const std::int32_t type = reader.ReadInt();
    CheckType(type, "frame");
    if (type == SINGLE)
        return {std::string_view(), 1, {}};
    const std::size_t frames = ReadGroupCount(reader, "frame", "frames");
    reader.Skip(GROUP_HEADER_SIZE);
    return {std::string_view(), static_cast<unsigned long>(frames), ReadIntervals(reader, frames)};
}

// Every frame, entry after entry; the entries' names are those of their first frames.
CAnimatedModel::TKeyFrames ReadFrames(CModelFileReader& reader, const THeader& header)
{
    reader.Begin("frames");
    CAnimatedModel::TKeyFrames keyFrames;
    keyFrames.VertexCount = static_cast<unsigned long>(header.NumVertices);
    const std::size_t frameSize = FRAME_HEADER_SIZE + 4 * header.NumVertices;
    std::vector<TFrameEntry> entries;
    std::size_t frame = 0;
    for (std::size_t entry = 0; entry < header.NumFrames; ++entry)
    {
        TFrameEntry frames = ReadFrameEntry(reader);
        const unsigned char* block = reader.Block(frames.FrameCount, frameSize);
        frames.Name = FrameName(block + FRAME_NAME_OFFSET, FRAME_NAME_SIZE);
        for (std::size_t i = 0; i < frames.FrameCount; ++i, ++frame)
        {
            const unsigned char* vertices = block + i * frameSize + FRAME_HEADER_SIZE;
            CheckFrameVertices(vertices, header.NumVertices, frame);
            SizeForFrames(keyFrames, frame + 1);
            keyFrames.Frames[frame] = {header.Scale, header.Translate,
                                       static_cast<unsigned long>(frame * header.NumVertices)};
            CopyFrameVertices(keyFrames, vertices, frame);
        }
        entries.push_back(std::move(frames));
    }
    keyFrames.Animations = BuildAnimations(entries);
    return keyFrames;
}

// The seam rule: a vertex on the seam of a back-facing triangle takes the back half of the skin.
CVector2<float> TexCoordsOf(const unsigned char* record, bool facesFront, const THeader& header)
{
    const bool onSeam = LoadInt(record) != 0;
    const std::int32_t s = LoadInt(record + 4), t = LoadInt(record + 8);
    const std::int32_t seam = !facesFront && onSeam ? header.SkinWidth / 2 : 0;
    return CVector2<float>((static_cast<float>(s) + static_cast<float>(seam) + 0.5f) /
                               static_cast<float>(header.SkinWidth),
                           (static_cast<float>(t) + 0.5f) / static_cast<float>(header.SkinHeight));
}

void BuildTriangles(const THeader& header, const unsigned char* texCoords, const unsigned char* triangles,
                    std::uint32_t color, TModelMesh& mesh)
{
    const std::vector<TDecodedVertex> frame = DecodeFirstFrame(mesh.KeyFrames);
    SizeForTriangles(mesh, header.NumTriangles);
    for (std::size_t c = 0; c < 3 * header.NumTriangles; ++c)
    {
        const unsigned char* triangle = triangles + TRIANGLE_SIZE * (c / 3);
        const std::uint32_t vertex = static_cast<std::uint32_t>(LoadInt(triangle + 4 + 4 * (c % 3)));
        const bool facesFront = LoadInt(triangle) != 0;
        SetCorner(mesh, c, vertex, frame[vertex], color,
                  TexCoordsOf(texCoords + TEXCOORD_SIZE * vertex, facesFront, header));
    }
}

} // namespace

TModelMesh DecodeMDLQ1(const TFileBytes& File, std::uint32_t Color)
{
    CModelFileReader reader(File.Data(), File.Size);
    const THeader header = ReadHeader(reader);
    const unsigned char* skin = ReadSkins(reader, header);
    const unsigned char* texCoords = TexCoordBlock(reader, header);
    const unsigned char* triangles = TriangleBlock(reader, header);
    TModelMesh mesh;
    mesh.KeyFrames = ReadFrames(reader, header);
    ExpandSkin(skin, header, mesh);
    BuildTriangles(header, texCoords, triangles, Color, mesh);
    return mesh;
}

} // namespace Orna
