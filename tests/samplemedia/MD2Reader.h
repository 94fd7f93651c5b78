// A small MD2 reader of the tests' own, written from the format's layout and independent of the writer, so a
// file can be checked against what it was made from.
#pragma once

#include <Orna/OrnaVector3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orna::Tests {

struct TMD2Header
{
    std::int32_t Ident, Version, SkinWidth, SkinHeight, FrameSize, NumSkins, NumXyz, NumSt, NumTris, NumGlCmds,
        NumFrames, OfsSkins, OfsSt, OfsTris, OfsFrames, OfsGlCmds, OfsEnd;
};

struct TMD2Triangle
{
    std::array<std::uint16_t, 3> Vertex;
    std::array<std::uint16_t, 3> TexCoord;
};

struct TMD2Vertex
{
    std::array<unsigned char, 3> Position;
    unsigned char Normal;
};

struct TMD2File
{
    TMD2Header Header;
    std::vector<std::string> SkinNames;
    std::vector<std::array<std::int16_t, 2>> TexCoords;
    std::vector<TMD2Triangle> Triangles;
    CVector3<float> Scale;
    CVector3<float> Translate;
    std::string FrameName;
    std::vector<TMD2Vertex> Vertices; // of the first frame
    std::vector<std::int32_t> GlCommands;

    // A vertex of the first frame, decoded with the frame's scale and translation.
    CVector3<float> Position(std::size_t vertex) const;
};

// Reads every block the header names; std::runtime_error for a block that lies outside the bytes.
TMD2File ReadMD2(const std::vector<unsigned char>& bytes);

std::vector<unsigned char> ReadBytes(const std::string& path);

} // namespace Orna::Tests
