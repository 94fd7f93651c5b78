// MD2 and Quake 1 MDL files built in memory for tests, from a list of triangles.
//
// A CMD2File or CMDLFile holds what a file stores, field by field, with the values of a valid file by default;
// Bytes() lays it out as the format does, counts and offsets computed from the contents. A test breaks a file by
// changing the contents (an index out of range, a normal index of 162, a zero skin size), by patching a header
// field in the bytes at its offset (Patched), or by cutting the bytes short (Cut). Only the standard library is used,
// so the fuzz targets build their seed files with it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orna::Tests {

// A frame vertex as both formats store it: compressed coordinates and an index into the normal table.
struct TFileVertex
{
    std::uint8_t X, Y, Z;
    std::uint8_t Normal;
};

// The bytes with the 32-bit little-endian value at that offset replaced.
std::vector<unsigned char> Patched(std::vector<unsigned char> Bytes, std::size_t Offset, std::int32_t Value);
// The first Size bytes.
std::vector<unsigned char> Cut(std::vector<unsigned char> Bytes, std::size_t Size);

void SaveBytes(const std::string& Path, const std::vector<unsigned char>& Bytes);

struct TMD2TexCoord
{
    std::int16_t S, T;
};

struct TMD2Triangle
{
    std::uint16_t Vertices[3];
    std::uint16_t TexCoords[3];
};

struct TMD2Corner
{
    TFileVertex Vertex;
    TMD2TexCoord TexCoord;
};

// A frame after the first: as many vertices as the first has.
struct TMD2Frame
{
    std::string Name;
    float Scale[3];
    float Translate[3];
    std::vector<TFileVertex> Vertices;
};

// No skin, no GL commands: header, texture coordinates, triangles, frames; one frame to start with.
class CMD2File
{
public:
    // Byte offsets of the header fields.
    enum TField
    {
        IDENT = 0,
        VERSION = 4,
        SKIN_WIDTH = 8,
        SKIN_HEIGHT = 12,
        FRAME_SIZE = 16,
        NUM_SKINS = 20,
        NUM_XYZ = 24,
        NUM_ST = 28,
        NUM_TRIS = 32,
        NUM_GLCMDS = 36,
        NUM_FRAMES = 40,
        OFS_SKINS = 44,
        OFS_ST = 48,
        OFS_TRIS = 52,
        OFS_FRAMES = 56,
        OFS_GLCMDS = 60,
        OFS_END = 64
    };
    static const std::size_t HEADER_SIZE = 68;

    // Each corner gets a vertex and a texture-coordinate record of its own.
    void AddTriangle(const TMD2Corner (&Corners)[3]);

    std::vector<unsigned char> Bytes() const;

    // A frame after the others, named so, with the first frame's scale and translation and its vertices moved
    // by Offset on every axis.
    void AddFrame(const std::string& Name, int Offset = 0);

    std::int32_t SkinWidth = 64;
    std::int32_t SkinHeight = 32;
    // The first frame.
    std::string FrameName = "frame001";
    float Scale[3] = {1, 1, 1};
    float Translate[3] = {0, 0, 0};
    std::vector<TFileVertex> Vertices;
    std::vector<TMD2TexCoord> TexCoords;
    std::vector<TMD2Triangle> Triangles;
    std::vector<TMD2Frame> MoreFrames;
};

struct TMDLTexCoord
{
    std::int32_t OnSeam, S, T;
};

struct TMDLTriangle
{
    std::int32_t FacesFront;
    std::int32_t Vertices[3];
};

struct TMDLCorner
{
    TFileVertex Vertex;
    TMDLTexCoord TexCoord;
};

// The types of skins and frames in the file.
enum TMDLEntryType
{
    MDL_SINGLE = 0,
    MDL_GROUP = 1
};

// A skin: one picture (MDL_SINGLE, the first of Pictures is written), or a group of them written with their
// count and intervals. Any other type is written as it is, with the pictures of a group.
struct TMDLSkin
{
    std::int32_t Type;
    std::vector<std::vector<std::uint8_t>> Pictures;
};

// An entry of the frames block: one frame or a group, as for skins. Each frame is its list of vertices. Frames
// are named "frame" unless Names names them; a group's intervals are 0.1, 0.2, ... unless Intervals gives them.
struct TMDLFrames
{
    std::int32_t Type;
    std::vector<std::vector<TFileVertex>> Frames;
    std::vector<std::string> Names = {};
    std::vector<float> Intervals = {};
};

// Header, skins, texture coordinates, triangles, frames; one single frame to start with.
class CMDLFile
{
public:
    // Byte offsets of the header fields.
    enum TField
    {
        IDENT = 0,
        VERSION = 4,
        SCALE = 8,
        TRANSLATE = 20,
        NUM_SKINS = 48,
        SKIN_WIDTH = 52,
        SKIN_HEIGHT = 56,
        NUM_VERTS = 60,
        NUM_TRIS = 64,
        NUM_FRAMES = 68
    };
    static const std::size_t HEADER_SIZE = 84;

    // Each corner gets a texture-coordinate record of its own and a vertex in every frame.
    void AddTriangle(std::int32_t FacesFront, const TMDLCorner (&Corners)[3]);
    // A skin of SkinWidth x SkinHeight texels, all of that palette index.
    std::vector<std::uint8_t> Picture(std::uint8_t Index) const;

    std::vector<unsigned char> Bytes() const;

    // The bytes, and where two of their blocks start.
    struct TLayout
    {
        std::vector<unsigned char> Bytes;
        std::size_t TexCoords;
        std::size_t Frames;
    };
    TLayout Layout() const;

    std::int32_t SkinWidth = 8;
    std::int32_t SkinHeight = 4;
    float Scale[3] = {1, 1, 1};
    float Translate[3] = {0, 0, 0};
    std::vector<TMDLSkin> Skins;
    std::vector<TMDLTexCoord> TexCoords;
    std::vector<TMDLTriangle> Triangles;
    std::vector<TMDLFrames> Frames = {{MDL_SINGLE, {{}}}};
};

} // namespace Orna::Tests
