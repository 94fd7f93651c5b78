#include "MD2Decoder.h"

#include "AnimationTable.h"

#include <string>
#include <utility>

namespace Orna {

namespace {

const std::int32_t MD2_IDENT = 0x32504449; // "IDP2"
const std::int32_t MD2_VERSION = 8;

// Scale, translation and name.
const std::size_t FRAME_HEADER_SIZE = 12 + 12 + 16;
const std::size_t TEXCOORD_SIZE = 4;
const std::size_t TRIANGLE_SIZE = 12;

struct THeader
{
    std::int32_t SkinWidth;
    std::int32_t SkinHeight;
    std::int32_t FrameSize;
    std::size_t NumVertices;
    std::size_t NumTexCoords;
    std::size_t NumTriangles;
    std::size_t NumFrames;
    std::int32_t TexCoordsOffset;
    std::int32_t TrianglesOffset;
    std::int32_t FramesOffset;
};

THeader ReadHeader(CModelFileReader& reader)
{
    if (reader.Remaining() < 8 || reader.ReadInt() != MD2_IDENT || reader.ReadInt() != MD2_VERSION)
        throw CBadModelFile("The file is not a valid model MD2 !");
    reader.Begin("header");
    THeader header;
    header.SkinWidth = reader.ReadInt();
    header.SkinHeight = reader.ReadInt();
    header.FrameSize = reader.ReadInt();
    reader.Skip(4); // number of skins
    header.NumVertices = CheckedCount(reader.ReadInt(), "vertices");
    header.NumTexCoords = CheckedCount(reader.ReadInt(), "texture coordinates");
    header.NumTriangles = CheckedTriangleCount(reader.ReadInt());
    reader.Skip(4); // number of GL commands
    header.NumFrames = CheckedFrameCount(reader.ReadInt());
    reader.Skip(4); // offset of the skins
    header.TexCoordsOffset = reader.ReadInt();
    header.TrianglesOffset = reader.ReadInt();
    header.FramesOffset = reader.ReadInt();
    reader.Skip(8); // offsets of the GL commands and of the end
    CheckSkinSize(header.SkinWidth, header.SkinHeight);
    return header;
}

const unsigned char* TexCoordBlock(CModelFileReader& reader, const THeader& header)
{
    reader.Seek(header.TexCoordsOffset, "texture coordinates");
    return reader.Block(header.NumTexCoords, TEXCOORD_SIZE);
}

[[noreturn]] void RefuseIndex(std::size_t triangle, std::size_t index, std::size_t count, const char* what)
{
    throw CBadModelFile("Triangle " + std::to_string(triangle) + " refers to " + what + " " + std::to_string(index) +
                        " of " + std::to_string(count));
}

inline void CheckIndex(std::size_t triangle, std::size_t index, std::size_t count, const char* what)
{
    if (index >= count)
        RefuseIndex(triangle, index, count, what);
}

// The triangles' block, each index checked to address a record.
const unsigned char* TriangleBlock(CModelFileReader& reader, const THeader& header)
{
    reader.Seek(header.TrianglesOffset, "triangles");
    const unsigned char* block = reader.Block(header.NumTriangles, TRIANGLE_SIZE);
    for (std::size_t t = 0; t < header.NumTriangles; ++t)
    {
        const unsigned char* triangle = block + TRIANGLE_SIZE * t;
        for (int k = 0; k < 3; ++k)
            CheckIndex(t, LoadUnsignedShort(triangle + 2 * k), header.NumVertices, "vertex");
        for (int k = 3; k < 6; ++k)
            CheckIndex(t, LoadUnsignedShort(triangle + 2 * k), header.NumTexCoords, "texture coordinates");
    }
    return block;
}

// The frame size that frames after the first must be at, from each other.
std::size_t CheckedFrameSize(const THeader& header)
{
    const std::size_t frameSize = FRAME_HEADER_SIZE + 4 * header.NumVertices;
    if (header.FrameSize < 0 || static_cast<std::size_t>(header.FrameSize) != frameSize)
        throw CBadModelFile("The frame size is " + std::to_string(header.FrameSize) + " bytes, not the " +
                            std::to_string(frameSize) + " of a frame of " + std::to_string(header.NumVertices) +
                            " vertices");
    return frameSize;
}

// The first frame, checked to be in the file with its vertices, then the frames after it, which follow it at the
// frame size, checked likewise.
const unsigned char* FramesBlock(CModelFileReader& reader, const THeader& header)
{
    reader.Seek(header.FramesOffset, "first frame");
    const unsigned char* frames = reader.Block(1, FRAME_HEADER_SIZE);
    reader.Block(header.NumVertices, 4);
    CheckFrameVertices(frames + FRAME_HEADER_SIZE, header.NumVertices, 0);
    if (header.NumFrames == 1)
        return frames;
    const std::size_t frameSize = CheckedFrameSize(header);
    reader.Begin("frames");
    reader.Block(header.NumFrames - 1, frameSize);
    CheckFrameVertices(frames + frameSize + FRAME_HEADER_SIZE, header.NumVertices, 1, header.NumFrames - 1, frameSize);
    return frames;
}

// The frames' vertices where the file has them, when its records hold them (the frames start at a multiple of 4
// bytes in the file, as writers lay files out); copied out one frame after the other otherwise.
void KeepVertices(TFileBytes& file, const unsigned char* frames, std::size_t frameSize,
                  CAnimatedModel::TKeyFrames& keyFrames)
{
    const unsigned char* records = reinterpret_cast<const unsigned char*>(file.Records.data());
    const std::size_t first = static_cast<std::size_t>(frames - records) + FRAME_HEADER_SIZE;
    const std::size_t count = keyFrames.Frames.size();
    if (first % 4 == 0)
    {
        for (std::size_t frame = 0; frame < count; ++frame)
            keyFrames.Frames[frame].FirstVertex = static_cast<unsigned long>((first + frame * frameSize) / 4);
        keyFrames.Vertices = std::move(file.Records);
        return;
    }
    SizeForFrames(keyFrames, count);
    for (std::size_t frame = 0; frame < count; ++frame)
    {
        keyFrames.Frames[frame].FirstVertex = static_cast<unsigned long>(frame * keyFrames.VertexCount);
        CopyFrameVertices(keyFrames, frames + frame * frameSize + FRAME_HEADER_SIZE, frame);
    }
}

// Every frame's scale, translation and name, and its vertices, checked; the key frames may take the file's records
// over as their vertices.
CAnimatedModel::TKeyFrames ReadFrames(CModelFileReader& reader, const THeader& header, TFileBytes& file)
{
    const unsigned char* frames = FramesBlock(reader, header);
    const std::size_t frameSize = FRAME_HEADER_SIZE + 4 * header.NumVertices;
    CAnimatedModel::TKeyFrames keyFrames;
    keyFrames.VertexCount = static_cast<unsigned long>(header.NumVertices);
    keyFrames.Frames.resize(header.NumFrames);
    std::vector<TFrameEntry> entries(header.NumFrames);
    for (std::size_t frame = 0; frame < header.NumFrames; ++frame)
    {
        const unsigned char* bytes = frames + frame * frameSize;
        keyFrames.Frames[frame] = {CVector3<float>(LoadFloat(bytes), LoadFloat(bytes + 4), LoadFloat(bytes + 8)),
                                   CVector3<float>(LoadFloat(bytes + 12), LoadFloat(bytes + 16), LoadFloat(bytes + 20)),
                                   0};
        entries[frame] = {FrameName(bytes + 24, 16), 1, {}};
    }
    keyFrames.Animations = BuildAnimations(entries);
    KeepVertices(file, frames, frameSize, keyFrames);
    return keyFrames;
}

// Each record's texture coordinates divided by the skin size, once for all the corners that share it.
std::vector<CVector2<float>> DecodeTexCoords(const THeader& header, const unsigned char* texCoords)
{
    const float width = static_cast<float>(header.SkinWidth), height = static_cast<float>(header.SkinHeight);
    std::vector<CVector2<float>> decoded(header.NumTexCoords);
    for (std::size_t i = 0; i < header.NumTexCoords; ++i)
    {
        const std::int16_t s = static_cast<std::int16_t>(LoadUnsignedShort(texCoords + TEXCOORD_SIZE * i));
        const std::int16_t t = static_cast<std::int16_t>(LoadUnsignedShort(texCoords + TEXCOORD_SIZE * i + 2));
        decoded[i] = CVector2<float>(s / width, t / height);
    }
    return decoded;
}

void BuildMesh(const THeader& header, const unsigned char* texCoords, const unsigned char* triangles,
               std::uint32_t color, TModelMesh& mesh)
{
    const std::vector<CVector2<float>> decoded = DecodeTexCoords(header, texCoords);
    const std::vector<TDecodedVertex> frame = DecodeFirstFrame(mesh.KeyFrames);
    SizeForTriangles(mesh, header.NumTriangles);
    for (std::size_t c = 0; c < 3 * header.NumTriangles; ++c)
    {
        const unsigned char* triangle = triangles + TRIANGLE_SIZE * (c / 3);
        const std::uint32_t vertex = LoadUnsignedShort(triangle + 2 * (c % 3));
        SetCorner(mesh, c, vertex, frame[vertex], color, decoded[LoadUnsignedShort(triangle + 6 + 2 * (c % 3))]);
    }
}

} // namespace

TModelMesh DecodeMD2(TFileBytes File, std::uint32_t Color)
{
    CModelFileReader reader(File.Data(), File.Size);
    const THeader header = ReadHeader(reader);
    const unsigned char* texCoords = TexCoordBlock(reader, header);
    const unsigned char* triangles = TriangleBlock(reader, header);
    TModelMesh mesh;
    // The blocks stay where they are when the file's records move to the key frames.
    mesh.KeyFrames = ReadFrames(reader, header, File);
    BuildMesh(header, texCoords, triangles, Color, mesh);
    return mesh;
}

} // namespace Orna
