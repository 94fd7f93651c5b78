// Whether text drawn through a pair of matrices lands on whole pixels of the surface.
//
// The font manager draws a string from a texture of its own only where that shows the pixels its glyph quads
// show: where every pixel of the string's plane is one pixel of a surface `Width` x `Height` pixels, with y growing
// downwards, shifted by whole pixels, at one depth. That holds for the pixel projection of a surface of that size
// (CMatrix4::MakePixelProjection) after a model-view matrix that moves by whole pixels; any scale, rotation, shear,
// perspective or part of a pixel refuses it.
#pragma once

#include <Orna/OrnaMatrix4.h>

namespace Orna {

// Points (x, y, 0) go through ModelView, then Projection, then onto the surface, whose viewport covers it all.
bool DrawsOnWholePixels(const CMatrix4& ModelView, const CMatrix4& Projection, unsigned int Width, unsigned int Height);

} // namespace Orna
