/*
 * Fills the square with the marker colour first, then paints regions in list order, so a later one
 * wins any overlap.
 */
#include "Painter.h"

namespace Orna::SampleMedia {

CImage PaintAtlas(int size, const std::vector<TRegionPaint>& regions)
{
    CImage picture(CVector2<int>(size, size), PXF_A8R8G8B8);
    picture.Fill(UNUSED_TEXEL);
    for (const TRegionPaint& region : regions)
        Paint(picture, region.Region, region.Shade);
    return picture;
}

} // namespace Orna::SampleMedia
