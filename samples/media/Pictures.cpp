/*
 * Computes both pictures texel by texel: each is a shading function handed to the atlas painter
 * with one region covering the whole square, so x and y run from 0.5 to 255.5.
 */
#include "Pictures.h"

#include "Painter.h"

namespace Orna::SampleMedia {

namespace {

constexpr int PICTURE_SIZE = 256;
constexpr float BRICK_WIDTH = 64;
constexpr float BRICK_HEIGHT = 32;
constexpr float MORTAR = 3;
constexpr TRegion WHOLE_PICTURE{0, 0, PICTURE_SIZE, PICTURE_SIZE};

TRGB Wall(float x, float y)
{
    const int row = static_cast<int>(y / BRICK_HEIGHT);
    // Odd rows move by half a brick: at (40, 40) the row is 1 and shifted is 72, which gives
    // column 1 and inX 8.
    const float shifted = x + (row % 2) * BRICK_WIDTH / 2;
    const int column = static_cast<int>(shifted / BRICK_WIDTH);
    const float inX = std::fmod(shifted, BRICK_WIDTH), inY = std::fmod(y, BRICK_HEIGHT);
    // Distance to the brick's mortar joint; edges towards the top left catch the light, the others are in shade.
    const float edge = std::min({inX, BRICK_WIDTH - inX, inY, BRICK_HEIGHT - inY}) - MORTAR / 2;
    const float grain = FractalNoise(x / 6, y / 6, 4, 31);
    if (edge < 0)
        return Rgb(168, 162, 150) * (0.8f + 0.3f * grain) * (0.75f + 0.25f * SmoothStep(-MORTAR / 2, 0, -edge));
    // Hashed by brick, not by texel, so a whole brick keeps one tone.
    const float tone = Hash(column, row, 32);
    const TRGB brick = Mix(Rgb(150, 58, 40), Rgb(120, 70, 52), tone) * (0.8f + 0.35f * Hash(column, row, 33));
    // Falls from 1 at the joint to 0 three texels further in, so only the rim is lit or shaded.
    const float bevel = 1 - SmoothStep(0, 3, edge);
    const float lit = std::min(inX, inY) < std::min(BRICK_WIDTH - inX, BRICK_HEIGHT - inY) ? 1.25f : 0.7f;
    return brick * (0.75f + 0.45f * grain) * (1 + (lit - 1) * bevel);
}

TRGB ConsoleBackground(float x, float y)
{
    TRGB colour = Mix(Rgb(22, 34, 58), Rgb(6, 10, 22), y / PICTURE_SIZE);
    colour = colour * (static_cast<int>(y) % 2 == 0 ? 1.0f : 0.88f);
    // fmod keeps the sign of its argument; adding 256, a multiple of 16, keeps x - y positive
    // without moving the lines.
    const float weave =
        std::max(Groove(std::fmod(x + y, 16.0f) - 8, 1.5f), Groove(std::fmod(x - y + 256, 16.0f) - 8, 1.5f));
    colour = colour + Rgb(10, 16, 26) * weave;
    return Mix(colour, Rgb(70, 130, 190), SmoothStep(PICTURE_SIZE - 5.0f, PICTURE_SIZE - 1.0f, y));
}

} // namespace

CImage PaintWall()
{
    return PaintAtlas(PICTURE_SIZE, {{WHOLE_PICTURE, Wall}});
}

CImage PaintConsoleBackground()
{
    return PaintAtlas(PICTURE_SIZE, {{WHOLE_PICTURE, ConsoleBackground}});
}

} // namespace Orna::SampleMedia
