// TRegion: a rectangle of a model's skin, in texels; the shape builders spread a surface over one.
#pragma once

#include <Orna/OrnaVector2.h>

namespace Orna::SampleMedia {

struct TRegion
{
    int Left;
    int Top;
    int Width;
    int Height;

    // The texel at (u, v) of the region, u and v in [0, 1]. The region's outer texel row is kept out of reach, so
    // a filtered lookup at the edge never takes colour from a neighbouring region.
    CVector2<float> At(float u, float v) const
    {
        return CVector2<float>(Left + 1 + u * (Width - 2), Top + 1 + v * (Height - 2));
    }

    bool Contains(const CVector2<float>& texel) const
    {
        return texel.x >= Left && texel.x <= Left + Width && texel.y >= Top && texel.y <= Top + Height;
    }
};

// The region of each face of a box, named by the face's outward direction in the box's own axes.
struct TBoxSkin
{
    TRegion PosX;
    TRegion NegX;
    TRegion PosY;
    TRegion NegY;
    TRegion PosZ;
    TRegion NegZ;

    static TBoxSkin All(const TRegion& region) { return TBoxSkin{region, region, region, region, region, region}; }
};

} // namespace Orna::SampleMedia
