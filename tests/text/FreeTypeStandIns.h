// The text test program's own FT_Init_FreeType and FT_Render_Glyph, which stand in for FreeType's: the program
// exports them, so the engine's calls reach them first. They call FreeType's, and fail or damage what it rendered
// only while a test asks them to.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>

namespace Orna::Tests {

// While set, FT_Init_FreeType fails as when memory runs out.
void FailFreeTypeInit(bool Fail);

// While set, each glyph FreeType renders goes through Damage, whose result FT_Render_Glyph returns; an empty
// function stops it.
void DamageRenderedGlyphs(std::function<FT_Error(FT_GlyphSlot)> Damage);

// The largest outline FT_Render_Glyph was asked to render since ForgetRenderedOutlines, in pixels: the widest and
// the highest of their control boxes, rounded out.
struct TOutlineExtent
{
    long long Width;
    long long Rows;
};

TOutlineExtent LargestRenderedOutline();
void ForgetRenderedOutlines();

} // namespace Orna::Tests
