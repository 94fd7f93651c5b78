/*
 * Stands between the engine and FreeType: each of the two exported functions looks up FreeType's
 * function of the same name once and passes the call on, unless a test has set the failure switch
 * or a damage function. The switches and the largest outline seen are plain globals that last
 * until a test changes them.
 */
#include "FreeTypeStandIns.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <utility>

#include <dlfcn.h>

namespace Orna::Tests {

namespace {

bool g_FailFreeTypeInit = false;
std::function<FT_Error(FT_GlyphSlot)> g_Damage;
TOutlineExtent g_Largest = {0, 0};

// FreeType's own function of that name.
template <class TFunction>
TFunction FreeTypes(const char* name)
{
    // RTLD_NEXT searches past this program, whose own definition would otherwise be found and call
    // itself endlessly.
    return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

void RememberOutline(FT_GlyphSlot slot)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Outline coordinates are in 64ths of a pixel: from -10 to 70 covers pixels -1 to 1, so 2 -
    // (-1) = 3.
    const auto pixels = [](FT_Pos from, FT_Pos to) { return ((to + 63) >> 6) - (from >> 6); };
    g_Largest = {std::max<long long>(g_Largest.Width, pixels(box.xMin, box.xMax)),
                 std::max<long long>(g_Largest.Rows, pixels(box.yMin, box.yMax))};
}

} // namespace

void FailFreeTypeInit(bool Fail)
{
    g_FailFreeTypeInit = Fail;
}

void DamageRenderedGlyphs(std::function<FT_Error(FT_GlyphSlot)> Damage)
{
    g_Damage = std::move(Damage);
}

TOutlineExtent LargestRenderedOutline()
{
    return g_Largest;
}

void ForgetRenderedOutlines()
{
    g_Largest = {0, 0};
}

} // namespace Orna::Tests

using namespace Orna::Tests;

extern "C" FT_Error FT_Init_FreeType(FT_Library* library)
{
    if (g_FailFreeTypeInit)
        return FT_Err_Out_Of_Memory;
    static const auto init = FreeTypes<FT_Error (*)(FT_Library*)>("FT_Init_FreeType");
    return init(library);
}

extern "C" FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode render_mode)
{
    static const auto render = FreeTypes<FT_Error (*)(FT_GlyphSlot, FT_Render_Mode)>("FT_Render_Glyph");
    // Rendering turns the slot into a bitmap, so the outline is measured first.
    RememberOutline(slot);
    const FT_Error error = render(slot, render_mode);
    return error == 0 && g_Damage ? g_Damage(slot) : error;
}
