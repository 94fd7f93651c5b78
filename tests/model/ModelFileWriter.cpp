/*
 * Turns descriptions of MD2 and MDL models into the bytes of a file, and holds helpers that alter,
 * shorten or save such bytes. Output goes through one append-only buffer that writes integers low
 * byte first, whatever the byte order of the host. The MD2 side works out its block offsets before
 * writing the header, so the blocks must follow in that order and with those sizes. The MDL side
 * stores no offsets and notes where blocks start as the buffer grows. Indices and counts are not
 * compared with each other, so inconsistent contents reach the bytes unchanged.
 */
#include "ModelFileWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Orna::Tests {

namespace {

// Each write lands at the end, so the order of the calls is the layout of the file.
class CBytes
{
public:
    void Int(std::int32_t value)
    {
        // Shifting an unsigned copy keeps negative values well defined. The low byte goes first:
        // 0x32504449 is written as 49 44 50 32.
        const std::uint32_t bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }

    void Short(std::uint16_t value)
    {
        m_Bytes.push_back(static_cast<unsigned char>(value));
        m_Bytes.push_back(static_cast<unsigned char>(value >> 8));
    }

    void Float(float value)
    {
        std::uint32_t bits;
        // Copies the bit pattern, where a cast would convert the value: 1.0f becomes 0x3F800000,
        // written as 00 00 80 3F.
        std::memcpy(&bits, &value, sizeof(bits));
        Int(static_cast<std::int32_t>(bits));
    }

    void Floats(const float (&values)[3])
    {
        for (float value : values)
            Float(value);
    }

    void Raw(const std::vector<std::uint8_t>& bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    void Zeros(std::size_t count) { m_Bytes.resize(m_Bytes.size() + count, 0); }

    void Vertices(const std::vector<TFileVertex>& vertices)
    {
        // Four bytes per vertex, the figure that the MD2 frame size in CMD2File::Bytes relies on.
        for (const TFileVertex& vertex : vertices)
            Raw({vertex.X, vertex.Y, vertex.Z, vertex.Normal});
    }

    std::size_t Size() const { return m_Bytes.size(); }
    std::vector<unsigned char>& Bytes() { return m_Bytes; }

private:
    std::vector<unsigned char> m_Bytes;
};

// Narrows a size to the 32-bit field of the formats. It also gives counts the same type as the
// other fields, which the braced lists of header fields need to deduce their element type.
std::int32_t Count(std::size_t size)
{
    return static_cast<std::int32_t>(size);
}

const std::int32_t MD2_IDENT = 0x32504449;
const std::int32_t MD2_VERSION = 8;
const std::int32_t MDL_IDENT = 0x4F504449;
const std::int32_t MDL_VERSION = 6;
// Scale, translate and name of an MD2 frame.
const std::size_t MD2_FRAME_HEADER = 40;

// A skin or an entry of the frames block: its type, then one item, or a group's count, bounding box corners
// (`boxBytes` of them) and intervals followed by all its items.
template <class TItem, class TWriteItem>
void WriteEntry(CBytes& out, std::int32_t type, const std::vector<TItem>& items, std::size_t boxBytes,
                const std::vector<float>& intervals, TWriteItem writeItem)
{
    out.Int(type);
    // A single entry writes items[0] and ignores the rest, so its list must hold at least one
    // item. Group types may have an empty list, which writes a count of 0.
    const std::size_t count = type == MDL_SINGLE ? 1 : items.size();
    if (type != MDL_SINGLE)
    {
        out.Int(Count(count));
        out.Zeros(boxBytes);
        // Intervals that were not given are filled in by position: three items with the intervals
        // {0.5} get 0.5, 0.2 and 0.3.
        for (std::size_t i = 0; i < count; ++i)
            out.Float(i < intervals.size() ? intervals[i] : 0.1f * static_cast<float>(i + 1));
    }
    for (std::size_t i = 0; i < count; ++i)
        writeItem(i, items[i]);
}

// The name in a field of 16 bytes, cut or padded with zeros.
void WriteName(CBytes& out, const std::string& name)
{
    // A name of 16 or more characters fills the field and leaves no terminating zero; "frame001"
    // takes 8 bytes and is followed by 8 zeros.
    const std::size_t length = std::min<std::size_t>(name.size(), 16);
    out.Raw(std::vector<std::uint8_t>(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length)));
    out.Zeros(16 - length);
}

} // namespace

// Works on its own copy, so the caller's bytes stay intact and one valid file can serve several
// patches. An offset whose four bytes do not all fit throws std::out_of_range, because at() checks
// each one.
std::vector<unsigned char> Patched(std::vector<unsigned char> Bytes, std::size_t Offset, std::int32_t Value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(Value);
    for (std::size_t i = 0; i < 4; ++i)
        Bytes.at(Offset + i) = static_cast<unsigned char>(bits >> (8 * i));
    return Bytes;
}

std::vector<unsigned char> Cut(std::vector<unsigned char> Bytes, std::size_t Size)
{
    // A Size above the current length would lengthen the bytes with zeros instead.
    Bytes.resize(Size);
    return Bytes;
}

void SaveBytes(const std::string& Path, const std::vector<unsigned char>& Bytes)
{
    std::ofstream file(Path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one check covers both.
    if (!file)
        throw std::runtime_error("cannot write " + Path);
}

// Adds vertices to the first frame only. AddFrame copies the vertices present at its call, so it
// belongs after the last triangle; otherwise the later frames are shorter than the header states.
void CMD2File::AddTriangle(const TMD2Corner (&Corners)[3])
{
    TMD2Triangle triangle;
    for (int k = 0; k < 3; ++k)
    {
        // The index is the size before the push, so starting from empty lists the second triangle
        // refers to records 3, 4 and 5.
        triangle.Vertices[k] = static_cast<std::uint16_t>(Vertices.size());
        triangle.TexCoords[k] = static_cast<std::uint16_t>(TexCoords.size());
        Vertices.push_back(Corners[k].Vertex);
        TexCoords.push_back(Corners[k].TexCoord);
    }
    Triangles.push_back(triangle);
}

std::vector<unsigned char> CMD2File::Bytes() const
{
    // With one triangle and one frame, texture coordinates start at 68, triangles at 68 + 12 = 80
    // and frames at 80 + 12 = 92. The frame takes 40 + 12 = 52 bytes, so the file ends at 144.
    const std::size_t texCoordsOffset = HEADER_SIZE;
    const std::size_t trianglesOffset = texCoordsOffset + 4 * TexCoords.size();
    const std::size_t frameOffset = trianglesOffset + 12 * Triangles.size();
    const std::size_t frameSize = MD2_FRAME_HEADER + 4 * Vertices.size();
    const std::size_t end = frameOffset + frameSize * (1 + MoreFrames.size());

    CBytes out;
    // The 17 fields follow the order of TField and fill the 68 header bytes. The empty skin block
    // shares the offset of the texture coordinates, and the empty GL command block starts at the
    // end of the file.
    for (std::int32_t field :
         {MD2_IDENT, MD2_VERSION, SkinWidth, SkinHeight, Count(frameSize), 0, Count(Vertices.size()),
          Count(TexCoords.size()), Count(Triangles.size()), 0, Count(1 + MoreFrames.size()), Count(texCoordsOffset),
          Count(texCoordsOffset), Count(trianglesOffset), Count(frameOffset), Count(end), Count(end)})
        out.Int(field);
    for (const TMD2TexCoord& texCoord : TexCoords)
    {
        out.Short(static_cast<std::uint16_t>(texCoord.S));
        out.Short(static_cast<std::uint16_t>(texCoord.T));
    }
    for (const TMD2Triangle& triangle : Triangles)
    {
        for (std::uint16_t vertex : triangle.Vertices)
            out.Short(vertex);
        for (std::uint16_t texCoord : triangle.TexCoords)
            out.Short(texCoord);
    }
    out.Floats(Scale);
    out.Floats(Translate);
    WriteName(out, FrameName);
    out.Vertices(Vertices);
    // The header has one frame size for all frames, so each of these needs as many vertices as the
    // first.
    for (const TMD2Frame& frame : MoreFrames)
    {
        out.Floats(frame.Scale);
        out.Floats(frame.Translate);
        WriteName(out, frame.Name);
        out.Vertices(frame.Vertices);
    }
    return std::move(out.Bytes());
}

void CMD2File::AddFrame(const std::string& Name, int Offset)
{
    // The scale, translation and vertices are copied as they are now; later changes to the first
    // frame do not reach this one.
    TMD2Frame frame{Name, {Scale[0], Scale[1], Scale[2]}, {Translate[0], Translate[1], Translate[2]}, Vertices};
    for (TFileVertex& vertex : frame.Vertices)
        for (std::uint8_t* coordinate : {&vertex.X, &vertex.Y, &vertex.Z})
            *coordinate = static_cast<std::uint8_t>(*coordinate + Offset);
    MoreFrames.push_back(frame);
}

void CMDLFile::AddTriangle(std::int32_t FacesFront, const TMDLCorner (&Corners)[3])
{
    TMDLTriangle triangle{FacesFront, {}};
    for (int k = 0; k < 3; ++k)
    {
        // One index serves both the texture coordinate and the vertex, so the two lists must grow
        // in step. Frames added to the model after this call do not get these vertices and have to
        // bring their own.
        triangle.Vertices[k] = Count(TexCoords.size());
        TexCoords.push_back(Corners[k].TexCoord);
        for (TMDLFrames& entry : Frames)
            for (std::vector<TFileVertex>& frame : entry.Frames)
                frame.push_back(Corners[k].Vertex);
    }
    Triangles.push_back(triangle);
}

std::vector<std::uint8_t> CMDLFile::Picture(std::uint8_t Index) const
{
    // Uses the skin size at the time of the call, 8 x 4 = 32 bytes by default; changing the size
    // afterwards does not resize pictures already made.
    return std::vector<std::uint8_t>(static_cast<std::size_t>(SkinWidth) * static_cast<std::size_t>(SkinHeight), Index);
}

std::vector<unsigned char> CMDLFile::Bytes() const
{
    return Layout().Bytes;
}

// Writes the blocks in file order and reads the running size just before the texture coordinates
// and the frames, so the offsets stay right whatever the skins take up.
CMDLFile::TLayout CMDLFile::Layout() const
{
    CBytes out;
    out.Int(MDL_IDENT);
    out.Int(MDL_VERSION);
    out.Floats(Scale);
    out.Floats(Translate);
    out.Zeros(16); // bounding radius, eye position
    // These fields start at 48, after 8 bytes of identification, 24 of scale and translation and
    // 16 of zeros. Eight of them and the float below complete the 84-byte header. The vertex count
    // is taken from the texture coordinates.
    for (std::int32_t field : {Count(Skins.size()), SkinWidth, SkinHeight, Count(TexCoords.size()),
                               Count(Triangles.size()), Count(Frames.size()), 0, 0})
        out.Int(field);
    out.Float(1);
    for (const TMDLSkin& skin : Skins)
        WriteEntry(out, skin.Type, skin.Pictures, 0, {},
                   [&](std::size_t, const std::vector<std::uint8_t>& picture) { out.Raw(picture); });

    TLayout layout;
    // Without skins this is 84; one single skin of 8 x 4 adds 4 bytes of type and 32 of picture,
    // which gives 120.
    layout.TexCoords = out.Size();
    for (const TMDLTexCoord& texCoord : TexCoords)
        for (std::int32_t value : {texCoord.OnSeam, texCoord.S, texCoord.T})
            out.Int(value);
    for (const TMDLTriangle& triangle : Triangles)
        for (std::int32_t value :
             {triangle.FacesFront, triangle.Vertices[0], triangle.Vertices[1], triangle.Vertices[2]})
            out.Int(value);

    // Each texture coordinate takes 12 bytes and each triangle 16, so one triangle without skins
    // puts the frames at 84 + 36 + 16 = 136.
    layout.Frames = out.Size();
    // A group has a bounding box of its own, besides the one that each of its frames starts with.
    for (const TMDLFrames& entry : Frames)
        WriteEntry(out, entry.Type, entry.Frames, 8, entry.Intervals,
                   [&](std::size_t i, const std::vector<TFileVertex>& frame) {
                       out.Zeros(8); // bounding box corners
                       WriteName(out, i < entry.Names.size() ? entry.Names[i] : "frame");
                       out.Vertices(frame);
                   });
    layout.Bytes = std::move(out.Bytes());
    return layout;
}

} // namespace Orna::Tests
