/*
 * Builds one sphere mesh per size and writes it out in two model formats. LayoutOf picks the grid
 * and frame count, Sphere makes the vertices and triangles, and BenchMD2 and BenchMDL add texels,
 * skin placement and frames around them. Both formats get the same geometry and the same movement
 * between frames, so their costs can be compared. Vertices and texels are listed in the same row
 * order, which is what lets one index serve for both.
 */
#include "BenchModels.h"

#include <array>
#include <cmath>

namespace Orna::Bench {

namespace {

struct TLayout
{
    unsigned int Slices;
    unsigned int Stacks;
    unsigned int Frames;
};

// The rows stand in the order of TModelSize, which indexes them. A non-zero count replaces only
// the frames: the player size with 1 becomes 20 slices, 15 stacks and 1 frame.
TLayout LayoutOf(TModelSize size, unsigned int frames)
{
    const TLayout layouts[] = {{4, 2, 1}, {20, 15, 198}, {160, 64, 1}};
    TLayout layout = layouts[size];
    if (frames != 0)
        layout.Frames = frames;
    return layout;
}

// Vertex (i, j) of the sphere: i around it, j from pole to pole, with its own texel.
struct TSphere
{
    std::vector<Tests::TFileVertex> Vertices;
    std::vector<std::array<std::uint16_t, 3>> Triangles;
    unsigned int Slices;
    unsigned int Stacks;
};

// Each row holds Slices + 1 vertices: the last repeats the position of the first so that the skin
// can end there with a texel of its own. The large size has 161 * 65 = 10465 vertices, well within
// the 16-bit indices.
TSphere Sphere(const TLayout& layout)
{
    const double pi = 3.14159265358979323846;
    TSphere sphere{{}, {}, layout.Slices, layout.Stacks};
    for (unsigned int j = 0; j <= layout.Stacks; ++j)
        for (unsigned int i = 0; i <= layout.Slices; ++i)
        {
            const double longitude = 2 * pi * i / layout.Slices, latitude = pi * j / layout.Stacks;
            const auto coordinate = [](double unit) {
                // Gives 5 to 245 for a unit of -1 to 1. The room at the top lets Moved add up to 4
                // without wrapping the byte.
                return static_cast<std::uint8_t>(std::lround(125 + 120 * unit));
            };
            sphere.Vertices.push_back({coordinate(std::cos(longitude) * std::sin(latitude)),
                                       coordinate(std::sin(longitude) * std::sin(latitude)),
                                       coordinate(std::cos(latitude)), static_cast<std::uint8_t>((7 * i + j) % 162)});
        }
    const unsigned int row = layout.Slices + 1;
    for (unsigned int j = 0; j < layout.Stacks; ++j)
        for (unsigned int i = 0; i < layout.Slices; ++i)
        {
            // The corners of one grid cell, a and b on one row, c and d below them on the next.
            // With 4 slices a row is 5 long, so the first cell is 0, 1, 5, 6 and gives triangles
            // 0, 5, 1 and 1, 5, 6. At each pole one of the cell's two triangles has no area, as a
            // whole row falls on one point.
            const std::uint16_t a = static_cast<std::uint16_t>(j * row + i), b = static_cast<std::uint16_t>(a + 1),
                                c = static_cast<std::uint16_t>(a + row), d = static_cast<std::uint16_t>(c + 1);
            sphere.Triangles.push_back({a, c, b});
            sphere.Triangles.push_back({b, c, d});
        }
    return sphere;
}

// The frame count decides, not the size: a player model cut to one frame calls it "frame1", not
// "stand01".
std::string FrameName(const TLayout& layout, unsigned int frame)
{
    return layout.Frames == 198 ? PlayerFrameNames()[frame] : "frame" + std::to_string(frame + 1);
}

// Frame k moves the sphere by k % 5 on every axis.
std::vector<Tests::TFileVertex> Moved(std::vector<Tests::TFileVertex> vertices, unsigned int frame)
{
    for (Tests::TFileVertex& vertex : vertices)
        for (std::uint8_t* coordinate : {&vertex.X, &vertex.Y, &vertex.Z})
            *coordinate = static_cast<std::uint8_t>(*coordinate + frame % 5);
    return vertices;
}

// Both formats' files on a 256 x 128 skin, their byte coordinates scaled and moved about the origin alike.
template <class TFile>
void SetSkinAndPlacement(TFile& file)
{
    file.SkinWidth = 256;
    file.SkinHeight = 128;
    // Puts byte 125, the sphere's centre, at 125 * 0.2 - 25 = 0, and the extremes 5 and 245 at -24
    // and 24.
    file.Scale[0] = file.Scale[1] = file.Scale[2] = 0.2f;
    file.Translate[0] = file.Translate[1] = file.Translate[2] = -25;
}

} // namespace

const std::vector<std::string>& PlayerFrameNames()
{
    static const std::vector<std::string> names = [] {
        // The runs must add up to 198 names, since FrameName indexes the list with every frame
        // number below that.
        const struct
        {
            const char* Stem;
            unsigned int First, Last, Digits;
        } runs[] = {{"stand", 1, 40, 2},   {"run", 1, 6, 1},       {"attack", 1, 8, 1},    {"pain", 101, 104, 3},
                    {"pain", 201, 204, 3}, {"pain", 301, 304, 3},  {"jump", 1, 6, 1},      {"flip", 1, 12, 2},
                    {"salute", 1, 11, 2},  {"taunt", 1, 17, 2},    {"wave", 1, 11, 2},     {"point", 1, 12, 2},
                    {"crstnd", 1, 19, 2},  {"crwalk", 1, 6, 1},    {"crattak", 1, 9, 1},   {"crpain", 1, 4, 1},
                    {"crdeath", 1, 5, 1},  {"death", 101, 106, 3}, {"death", 201, 206, 3}, {"death", 301, 308, 3}};
        std::vector<std::string> all;
        for (const auto& run : runs)
            for (unsigned int n = run.First; n <= run.Last; ++n)
            {
                std::string number = std::to_string(n);
                // Pads with zeros to the run's width, so 7 in "stand" gives "stand07". Digits must
                // not be less than the length of Last, or the unsigned subtraction would wrap.
                all.push_back(run.Stem + std::string(run.Digits - number.size(), '0') + number);
            }
        return all;
    }();
    return names;
}

Tests::CMD2File BenchMD2(TModelSize size, unsigned int frames)
{
    const TLayout layout = LayoutOf(size, frames);
    const TSphere sphere = Sphere(layout);
    Tests::CMD2File file;
    SetSkinAndPlacement(file);
    file.Vertices = sphere.Vertices;
    // The division is in whole texels, and the last column and row land on 256 and 128, the skin's
    // far edges.
    for (unsigned int j = 0; j <= sphere.Stacks; ++j)
        for (unsigned int i = 0; i <= sphere.Slices; ++i)
            file.TexCoords.push_back({static_cast<std::int16_t>(256 * i / sphere.Slices),
                                      static_cast<std::int16_t>(128 * j / sphere.Stacks)});
    for (const auto& triangle : sphere.Triangles)
        file.Triangles.push_back({{triangle[0], triangle[1], triangle[2]}, {triangle[0], triangle[1], triangle[2]}});
    file.FrameName = FrameName(layout, 0);
    // The file's own fields hold frame 0, so only the others are added here. Each is moved from
    // frame 0's vertices, not from the frame before, so the offsets do not build up.
    for (unsigned int frame = 1; frame < layout.Frames; ++frame)
        file.MoreFrames.push_back({FrameName(layout, frame),
                                   {file.Scale[0], file.Scale[1], file.Scale[2]},
                                   {file.Translate[0], file.Translate[1], file.Translate[2]},
                                   Moved(file.Vertices, frame)});
    return file;
}

Tests::CMDLFile BenchMDL(TModelSize size, unsigned int frames)
{
    const TLayout layout = LayoutOf(size, frames);
    const TSphere sphere = Sphere(layout);
    Tests::CMDLFile file;
    SetSkinAndPlacement(file);
    std::vector<std::uint8_t> skin(256 * 128);
    // A diagonal ramp, row plus column, that wraps at 256: column 200 of row 100 gives 300, stored
    // as 44.
    for (std::size_t i = 0; i < skin.size(); ++i)
        skin[i] = static_cast<std::uint8_t>(i / 256 + i % 256);
    file.Skins = {{Tests::MDL_SINGLE, {skin}}};
    // Scaled to 255 and 127, so the last column and row stay on the skin's last texels, unlike the
    // MD2 ones.
    for (unsigned int j = 0; j <= sphere.Stacks; ++j)
        for (unsigned int i = 0; i <= sphere.Slices; ++i)
            file.TexCoords.push_back({0, static_cast<std::int32_t>(255 * i / sphere.Slices),
                                      static_cast<std::int32_t>(127 * j / sphere.Stacks)});
    for (const auto& triangle : sphere.Triangles)
        file.Triangles.push_back({1, {triangle[0], triangle[1], triangle[2]}});
    // Drops whatever frames a new file starts with, so that it ends up with exactly layout.Frames.
    // Frame 0 goes through Moved too, with an offset of 0.
    file.Frames.clear();
    for (unsigned int frame = 0; frame < layout.Frames; ++frame)
        file.Frames.push_back({Tests::MDL_SINGLE, {Moved(sphere.Vertices, frame)}, {FrameName(layout, frame)}});
    return file;
}

} // namespace Orna::Bench
