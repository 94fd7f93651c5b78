/*
 * Turns the bytes of an MD2 file into a TMD2File. ReadMD2 decodes the header first, because its
 * counts and offsets place the other blocks, then walks each block with a CCursor of its own, so
 * the blocks may lie in any order in the file. Positions stay compressed in the result until
 * TMD2File::Position decodes one.
 */
#include "MD2Reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Orna::Tests {

namespace {

class CCursor
{
public:
    CCursor(const std::vector<unsigned char>& bytes, std::int64_t offset, std::int64_t size) : m_Bytes(bytes)
    {
        // The only bounds check: Next and Text rely on it, so a caller must not read more than the
        // size given here. The sums are 64-bit, so large 32-bit counts and offsets cannot wrap
        // past it.
        if (offset < 0 || size < 0 || offset + size > static_cast<std::int64_t>(bytes.size()))
            throw std::runtime_error("MD2 block outside the file");
        m_Position = static_cast<std::size_t>(offset);
    }

    template <class T>
    T Next()
    {
        T value;
        // Copied rather than cast, since the position need not be aligned for T.
        std::memcpy(&value, &m_Bytes[m_Position], sizeof(T));
        m_Position += sizeof(T);
        return value;
    }

    std::string Text(std::size_t size)
    {
        const char* start = reinterpret_cast<const char*>(&m_Bytes[m_Position]);
        m_Position += size;
        // A name may fill its field without a terminating zero, so the search stops at the field's
        // end.
        return std::string(start, strnlen(start, size));
    }

private:
    const std::vector<unsigned char>& m_Bytes;
    std::size_t m_Position;
};

} // namespace

CVector3<float> TMD2File::Position(std::size_t vertex) const
{
    const TMD2Vertex& v = Vertices.at(vertex);
    return CVector3<float>(v.Position[0] * Scale.x + Translate.x, v.Position[1] * Scale.y + Translate.y,
                           v.Position[2] * Scale.z + Translate.z);
}

TMD2File ReadMD2(const std::vector<unsigned char>& bytes)
{
    TMD2File file;
    CCursor header(bytes, 0, sizeof(TMD2Header));
    file.Header = header.Next<TMD2Header>();
    const TMD2Header& h = file.Header;

    CCursor skins(bytes, h.OfsSkins, 64 * std::int64_t(h.NumSkins));
    for (int i = 0; i < h.NumSkins; ++i)
        file.SkinNames.push_back(skins.Text(64));

    CCursor texCoords(bytes, h.OfsSt, 4 * std::int64_t(h.NumSt));
    // Braces evaluate their elements from left to right, which keeps s before t; function
    // arguments would not promise that order.
    for (int i = 0; i < h.NumSt; ++i)
        file.TexCoords.push_back({texCoords.Next<std::int16_t>(), texCoords.Next<std::int16_t>()});

    CCursor triangles(bytes, h.OfsTris, 12 * std::int64_t(h.NumTris));
    for (int i = 0; i < h.NumTris; ++i)
    {
        TMD2Triangle triangle;
        for (std::uint16_t& index : triangle.Vertex)
            index = triangles.Next<std::uint16_t>();
        for (std::uint16_t& index : triangle.TexCoord)
            index = triangles.Next<std::uint16_t>();
        file.Triangles.push_back(triangle);
    }

    // 40 bytes precede the vertices: six floats and the 16 characters of the name.
    CCursor frame(bytes, h.OfsFrames, 40 + 4 * std::int64_t(h.NumXyz));
    file.Scale.x = frame.Next<float>();
    file.Scale.y = frame.Next<float>();
    file.Scale.z = frame.Next<float>();
    file.Translate.x = frame.Next<float>();
    file.Translate.y = frame.Next<float>();
    file.Translate.z = frame.Next<float>();
    file.FrameName = frame.Text(16);
    for (int i = 0; i < h.NumXyz; ++i)
        file.Vertices.push_back(frame.Next<TMD2Vertex>());

    CCursor commands(bytes, h.OfsGlCmds, 4 * std::int64_t(h.NumGlCmds));
    for (int i = 0; i < h.NumGlCmds; ++i)
        file.GlCommands.push_back(commands.Next<std::int32_t>());
    return file;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which ReadMD2 then rejects at the
    // header.
    std::ifstream stream(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace Orna::Tests
