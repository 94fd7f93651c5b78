// The tools the procedural pictures are painted with: a colour to compute with, a region painter and a few
// patterns (grooves, discs, rivets, brushed metal) shared by the skins and the pictures.
#pragma once

#include "Noise.h"
#include "SkinRegion.h"

#include <Orna/OrnaColor.h>
#include <Orna/OrnaImage.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orna::SampleMedia {

// A colour with channels in [0, 1] (values outside are clamped when written).
struct TRGB
{
    float R;
    float G;
    float B;

    TRGB operator+(const TRGB& c) const { return TRGB{R + c.R, G + c.G, B + c.B}; }
    TRGB operator*(float k) const { return TRGB{R * k, G * k, B * k}; }
};

// The colour of the skin texels that no region takes: loud, so that a wrong texture coordinate shows.
inline const CColor UNUSED_TEXEL = CColor(255, 0, 255);

// From 8-bit channels.
inline TRGB Rgb(int red, int green, int blue)
{
    return TRGB{red / 255.0f, green / 255.0f, blue / 255.0f};
}

inline TRGB Mix(const TRGB& a, const TRGB& b, float t)
{
    return a * (1 - t) + b * t;
}

inline float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

inline CColor ToColor(const TRGB& c)
{
    auto channel = [](float value) {
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    return CColor(channel(c.R), channel(c.G), channel(c.B));
}

// Sets every texel of the region to shade(x, y), with x and y the texel's centre measured from the region's
// top-left corner.
template <class TShade>
void Paint(CImage& image, const TRegion& region, TShade shade)
{
    for (int y = 0; y < region.Height; ++y)
        for (int x = 0; x < region.Width; ++x)
            image.SetPixel(region.Left + x, region.Top + y, ToColor(shade(x + 0.5f, y + 0.5f)));
}

// A region of a picture and the shading painted into it.
struct TRegionPaint
{
    TRegion Region;
    TRGB (*Shade)(float x, float y);
};

// A size x size picture with each region painted; texels outside every region are UNUSED_TEXEL.
CImage PaintAtlas(int size, const std::vector<TRegionPaint>& regions);

// 1 on a line at `distance` 0, fading to 0 at half the width.
inline float Groove(float distance, float width)
{
    return 1 - SmoothStep(0, width / 2, std::fabs(distance));
}

// How much of the texel at (x, y) the disc covers, with a one-texel soft edge.
inline float Disc(float x, float y, float centreX, float centreY, float radius)
{
    return 1 - SmoothStep(radius - 0.5f, radius + 0.5f, std::hypot(x - centreX, y - centreY));
}

// A dome-shaped rivet lit from the top left, over `base`.
inline TRGB Rivet(const TRGB& base, float x, float y, float centreX, float centreY, float radius)
{
    const float dx = (x - centreX) / radius, dy = (y - centreY) / radius;
    const float height = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
    const float light = std::clamp(0.35f + 0.65f * (height - 0.6f * (dx + dy)), 0.0f, 1.3f);
    return Mix(base, Rgb(200, 205, 215) * light, Disc(x, y, centreX, centreY, radius));
}

// Fine streaks along x with a little grain, as on brushed steel.
inline TRGB BrushedMetal(const TRGB& base, float x, float y, unsigned int seed)
{
    const float streaks = ValueNoise(x * 0.08f, y * 1.3f, seed);
    const float grain = Hash(static_cast<int>(x), static_cast<int>(y), seed + 7);
    return base * (0.85f + 0.2f * streaks + 0.06f * grain);
}

} // namespace Orna::SampleMedia
