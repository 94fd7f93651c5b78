/*
 * Turns a triangle mesh, and any further poses of it, into the bytes of an MD2 model, which Save
 * writes to disk. The constructor does the whole conversion: BuildTables compresses the first pose
 * into shared records, LaterFrame fills the same records from each further pose, and the sections
 * then go out through one CByteWriter. The header comes first and holds offsets calculated from
 * the record counts, so the order and size of everything written after it must agree with
 * WriteHeader.
 */
#include "MD2Writer.h"

#include "NormalTable.h"

#include <Orna/OrnaFile.h>
#include <Orna/OrnaRaise.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>

namespace Orna::SampleMedia {

namespace {

constexpr std::int32_t IDENT = 0x32504449; // "IDP2"
constexpr std::int32_t VERSION = 8;
// The 17 fields of 4 bytes that WriteHeader writes.
constexpr std::size_t HEADER_SIZE = 68;
constexpr std::size_t SKIN_NAME_SIZE = 64;
constexpr std::size_t FRAME_NAME_SIZE = 16;
// Six floats, scale and translation, take the 24 bytes before the name.
constexpr std::size_t FRAME_HEADER_SIZE = 24 + FRAME_NAME_SIZE;
constexpr const char* FRAME_NAME = "stand";

struct TPackedVertex
{
    std::array<unsigned char, 3> Position;
    unsigned char Normal;
};

// A position on the skin in whole pixels; only WriteCommands turns it into fractions.
struct TTexCoord
{
    std::int16_t S;
    std::int16_t T;
};

// A frame as the file stores it.
struct TFrame
{
    std::string Name;
    CVector3<float> Scale;
    CVector3<float> Translate;
    std::vector<TPackedVertex> Vertices;
};

// The mesh as the file stores it: shared vertex and texture-coordinate records, triangles of indices into them,
// and for each vertex record the corner (triangle, corner) that made it.
struct TTables
{
    CVector3<float> Scale;
    CVector3<float> Translate;
    std::vector<TPackedVertex> Vertices;
    std::vector<std::array<std::size_t, 2>> VertexCorners;
    std::vector<TTexCoord> TexCoords;
    // Three indices into Vertices, then three into TexCoords, corner by corner: entries k and 3 +
    // k belong together.
    std::vector<std::array<std::uint16_t, 6>> Triangles;
};

// The table entry with the largest dot product points closest to the normal. For unit vectors no
// product is below -1, so the start value of -2 lets the first entry win at once. Equal products
// keep the lower index, and a zero normal gives index 0. The result fits its byte only while the
// table has at most 256 entries.
unsigned char NearestNormal(const CVector3<float>& normal)
{
    unsigned int best = 0;
    float bestDot = -2;
    for (unsigned int i = 0; i < NORMAL_COUNT; ++i)
    {
        const float dot = normal.x * NORMAL_TABLE[i][0] + normal.y * NORMAL_TABLE[i][1] + normal.z * NORMAL_TABLE[i][2];
        if (dot > bestDot)
        {
            bestDot = dot;
            best = i;
        }
    }
    return static_cast<unsigned char>(best);
}

// Rounds to the nearest step, so a restored coordinate is off by about half a step at most. With
// values from -10 to 10 the scale is 20 / 255: 5 becomes 15 / 0.0784 = 191.25, stored as 191 and
// read back as about 4.98. The clamp keeps rounding errors at the ends from wrapping around the
// byte.
unsigned char Compress(float value, float translate, float scale)
{
    return static_cast<unsigned char>(std::clamp<long>(std::lround((value - translate) / scale), 0, 255));
}

// Scale and translation that spread the mesh's extent on each axis over the 256 byte values.
template <class TTarget>
void FrameTransform(const CMesh& mesh, TTarget& tables)
{
    // Starting from a real corner needs at least one triangle. The constructor asserts that for
    // the first mesh, and LaterFrame asserts an equal count before it calls this.
    CVector3<float> low = mesh.Triangles()[0].Corners[0].Position, high = low;
    for (const TTriangle& triangle : mesh.Triangles())
        for (const TCorner& corner : triangle.Corners)
        {
            low = CVector3<float>(std::min(low.x, corner.Position.x), std::min(low.y, corner.Position.y),
                                  std::min(low.z, corner.Position.z));
            high = CVector3<float>(std::max(high.x, corner.Position.x), std::max(high.y, corner.Position.y),
                                   std::max(high.z, corner.Position.z));
        }
    // 256 values span 255 steps, so an extent of 51 gives a step of 0.2. A flat axis gets 1
    // instead of 0, which keeps Compress from dividing by zero; its coordinates all become 0.
    auto step = [](float extent) { return extent > 0 ? extent / 255 : 1.0f; };
    tables.Scale = CVector3<float>(step(high.x - low.x), step(high.y - low.y), step(high.z - low.z));
    tables.Translate = low;
}

// Works for TTables and TFrame alike, since both carry Scale and Translate; FrameTransform must
// have set them before.
template <class TTarget>
TPackedVertex Packed(const TCorner& corner, const TTarget& frame)
{
    return TPackedVertex{{Compress(corner.Position.x, frame.Translate.x, frame.Scale.x),
                          Compress(corner.Position.y, frame.Translate.y, frame.Scale.y),
                          Compress(corner.Position.z, frame.Translate.z, frame.Scale.z)},
                         NearestNormal(corner.Normal)};
}

// Finds or adds the record for a corner. Corners are compared after compression, so positions that
// fall on the same step merge, while corners at one position with different normal indices stay
// apart.
std::uint16_t VertexIndex(const TCorner& corner, std::array<std::size_t, 2> place, TTables& tables,
                          std::map<std::uint32_t, std::uint16_t>& known)
{
    const TPackedVertex vertex = Packed(corner, tables);
    // One byte for each part: position 1, 2, 3 with normal 4 gives 0x04030201. The normal is
    // widened to unsigned first because shifting an int of 128 or more by 24 would reach the sign
    // bit.
    const std::uint32_t key = vertex.Position[0] | vertex.Position[1] << 8 | vertex.Position[2] << 16 |
                              static_cast<std::uint32_t>(vertex.Normal) << 24;
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    // Checked before the record is added, so the largest index handed out is 65535, the last that
    // fits 16 bits.
    ORNA_ASSERT(tables.Vertices.size() <= 0xFFFF);
    tables.Vertices.push_back(vertex);
    // Must grow together with Vertices: LaterFrame rebuilds the vertex order from it.
    tables.VertexCorners.push_back(place);
    return known[key] = static_cast<std::uint16_t>(tables.Vertices.size() - 1);
}

std::uint16_t TexCoordIndex(const TCorner& corner, const CVector2<int>& skinSize, TTables& tables,
                            std::map<std::uint32_t, std::uint16_t>& known)
{
    const long s = std::lround(corner.Texel.x), t = std::lround(corner.Texel.y);
    // The far edges are allowed: s equal to the skin's width becomes the fraction 1 in the
    // commands. Texels beyond the skin are refused, not wrapped.
    ORNA_ASSERT(s >= 0 && s <= skinSize.x && t >= 0 && t <= skinSize.y);
    const std::uint32_t key = static_cast<std::uint32_t>(s) | static_cast<std::uint32_t>(t) << 16;
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    ORNA_ASSERT(tables.TexCoords.size() <= 0xFFFF);
    tables.TexCoords.push_back(TTexCoord{static_cast<std::int16_t>(s), static_cast<std::int16_t>(t)});
    return known[key] = static_cast<std::uint16_t>(tables.TexCoords.size() - 1);
}

TTables BuildTables(const CMesh& mesh, const CVector2<int>& skinSize)
{
    TTables tables;
    // The transform comes first because VertexIndex compresses every corner with it.
    FrameTransform(mesh, tables);
    // Two maps, because a packed vertex and a packed texture coordinate can have the same key.
    std::map<std::uint32_t, std::uint16_t> vertices, texCoords;
    for (std::size_t t = 0; t < mesh.Triangles().size(); ++t)
    {
        const TTriangle& triangle = mesh.Triangles()[t];
        std::array<std::uint16_t, 6> indices;
        for (int k = 0; k < 3; ++k)
        {
            indices[k] = VertexIndex(triangle.Corners[k], {t, static_cast<std::size_t>(k)}, tables, vertices);
            indices[3 + k] = TexCoordIndex(triangle.Corners[k], skinSize, tables, texCoords);
        }
        tables.Triangles.push_back(indices);
    }
    return tables;
}

// Little-endian output, as the format stores every number.
class CByteWriter
{
public:
    explicit CByteWriter(std::vector<unsigned char>& bytes) : m_Bytes(bytes) {}

    void Int(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }
    void Short(std::uint16_t value) { Unsigned(value, 2); }
    void Byte(unsigned char value) { m_Bytes.push_back(value); }

    void Float(float value)
    {
        // Copies the bit pattern instead of converting the value: 1.0 is 0x3F800000 and goes out
        // as 00 00 80 3F.
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        Unsigned(bits, 4);
    }

    // The text, cut or padded with zeros to `size` bytes, always with a terminating zero.
    void Text(const std::string& text, std::size_t size)
    {
        // One byte is held back for the terminating zero, so `size` must be at least 1. "stand" in
        // 16 bytes is 5 letters and 11 zeros.
        const std::size_t length = std::min(text.size(), size - 1);
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.begin() + length);
        m_Bytes.insert(m_Bytes.end(), size - length, 0);
    }

private:
    void Unsigned(std::uint32_t value, int count)
    {
        // Lowest byte first: 0x0102 written as a short gives 02, then 01.
        for (int i = 0; i < count; ++i)
            m_Bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }

    std::vector<unsigned char>& m_Bytes;
};

// A later frame: the pose's corner for each vertex record of the first frame, compressed with the pose's own
// scale and translation.
TFrame LaterFrame(const TMD2Frame& frame, const TTables& tables)
{
    // Only the count is checked. The pose must also list its triangles and corners in the first
    // mesh's order, as they are matched by position in the list.
    ORNA_ASSERT(frame.Pose.Triangles().size() == tables.Triangles.size());
    TFrame later{frame.Name, {}, {}, {}};
    FrameTransform(frame.Pose, later);
    // Corners that shared a record in the first frame share it here too, and all follow the corner
    // that created it.
    for (const std::array<std::size_t, 2>& place : tables.VertexCorners)
        later.Vertices.push_back(Packed(frame.Pose.Triangles()[place[0]].Corners[place[1]], later));
    return later;
}

void WriteHeader(CByteWriter& out, const TTables& tables, const CVector2<int>& skinSize, std::int32_t frames,
                 std::int32_t commandWords)
{
    const std::int32_t frameSize = static_cast<std::int32_t>(FRAME_HEADER_SIZE + 4 * tables.Vertices.size());
    const std::int32_t vertices = static_cast<std::int32_t>(tables.Vertices.size());
    const std::int32_t texCoords = static_cast<std::int32_t>(tables.TexCoords.size());
    const std::int32_t triangles = static_cast<std::int32_t>(tables.Triangles.size());
    // Each offset is the one before plus the size of that section. With 100 vertices, 80 texture
    // coordinates, 150 triangles and one frame, a frame takes 40 + 400 = 440 bytes and the offsets
    // are 68, 132, 452, 2252 and 2692; the 1501 command words end the file at 8696.
    const std::int32_t skinsOffset = HEADER_SIZE;
    const std::int32_t texCoordsOffset = skinsOffset + SKIN_NAME_SIZE;
    const std::int32_t trianglesOffset = texCoordsOffset + 4 * texCoords;
    const std::int32_t framesOffset = trianglesOffset + 12 * triangles;
    const std::int32_t commandsOffset = framesOffset + frames * frameSize;
    // The order is fixed by the format. The literal 1 is the number of skins, matching the single
    // name the constructor writes.
    for (std::int32_t field : {IDENT, VERSION, skinSize.x, skinSize.y, frameSize, 1, vertices, texCoords, triangles,
                               commandWords, frames, skinsOffset, texCoordsOffset, trianglesOffset, framesOffset,
                               commandsOffset, commandsOffset + 4 * commandWords})
        out.Int(field);
}

// Must write exactly the frame size given in the header, because readers step from frame to frame
// by it.
void WriteFrame(CByteWriter& out, const TFrame& frame)
{
    for (float value :
         {frame.Scale.x, frame.Scale.y, frame.Scale.z, frame.Translate.x, frame.Translate.y, frame.Translate.z})
        out.Float(value);
    out.Text(frame.Name, FRAME_NAME_SIZE);
    for (const TPackedVertex& vertex : frame.Vertices)
    {
        for (unsigned char coordinate : vertex.Position)
            out.Byte(coordinate);
        out.Byte(vertex.Normal);
    }
}

// One strip of three corners per triangle (count, then s and t as fractions of the skin and the vertex index
// for each corner), ended by a zero count.
void WriteCommands(CByteWriter& out, const TTables& tables, const CVector2<int>& skinSize)
{
    for (const std::array<std::uint16_t, 6>& triangle : tables.Triangles)
    {
        // A positive count announces a triangle strip; a negative one would mean a fan.
        out.Int(3);
        for (int k = 0; k < 3; ++k)
        {
            const TTexCoord& texCoord = tables.TexCoords[triangle[3 + k]];
            out.Float(static_cast<float>(texCoord.S) / skinSize.x);
            out.Float(static_cast<float>(texCoord.T) / skinSize.y);
            out.Int(triangle[k]);
        }
    }
    out.Int(0);
}

} // namespace

CMD2Writer::CMD2Writer(const CMesh& mesh, const CVector2<int>& skinSize, const std::string& skinName,
                       const std::vector<TMD2Frame>& moreFrames)
{
    ORNA_ASSERT(!mesh.Triangles().empty());
    const TTables tables = BuildTables(mesh, skinSize);
    std::vector<TFrame> frames{{FRAME_NAME, tables.Scale, tables.Translate, tables.Vertices}};
    for (const TMD2Frame& frame : moreFrames)
        frames.push_back(LaterFrame(frame, tables));
    // Each triangle takes ten words, the count and three corners of three words, and the closing
    // zero adds one: 12 triangles make 121. WriteCommands must keep to this number.
    const std::int32_t commandWords = static_cast<std::int32_t>(10 * tables.Triangles.size() + 1);
    CByteWriter out(m_Bytes);
    WriteHeader(out, tables, skinSize, static_cast<std::int32_t>(frames.size()), commandWords);
    out.Text(skinName, SKIN_NAME_SIZE);
    for (const TTexCoord& texCoord : tables.TexCoords)
    {
        out.Short(static_cast<std::uint16_t>(texCoord.S));
        out.Short(static_cast<std::uint16_t>(texCoord.T));
    }
    for (const std::array<std::uint16_t, 6>& triangle : tables.Triangles)
        for (std::uint16_t index : triangle)
            out.Short(index);
    for (const TFrame& frame : frames)
        WriteFrame(out, frame);
    WriteCommands(out, tables, skinSize);
}

const std::vector<unsigned char>& CMD2Writer::Bytes() const
{
    return m_Bytes;
}

void CMD2Writer::Save(const std::string& fileName) const
{
    std::ofstream file(NativePath(fileName), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(m_Bytes.data()), static_cast<std::streamsize>(m_Bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then, on a full disk
    // for example, is reported too. A file that could not be opened also ends up here.
    file.close();
    if (!file)
        ORNA_THROW(CLoadingFailed(fileName, "The model file cannot be written", "CMD2Writer::Save"));
}

} // namespace Orna::SampleMedia
