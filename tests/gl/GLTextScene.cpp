/*
 * Prepares a render system for drawing text: clears to the given colour, maps one unit to one
 * pixel over the window's size and loads the font in the size asked for.
 */
#include "GLTextScene.h"

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaMatrix4.h>

namespace Orna::Tests {

void SetUpTextScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background,
                    int fontSize)
{
    renderSystem.SetClearColor(background);
    renderSystem.LoadMatrix(MAT_PROJECTION,
                            CMatrix4::MakePixelProjection(static_cast<float>(width), static_cast<float>(height)));
    // Identity, so positions reach the projection unchanged.
    renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
    CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Font", fontSize);
}

} // namespace Orna::Tests
