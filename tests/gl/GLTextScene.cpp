#include "GLTextScene.h"

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaMatrix4.h>

namespace Orna::Tests {

void SetUpTextScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background,
                    int fontSize)
{
    CMatrix4 projection;
    projection(0, 0) = 2.0f / static_cast<float>(width);
    projection(1, 1) = -2.0f / static_cast<float>(height);
    projection(3, 0) = -1.0f;
    projection(3, 1) = 1.0f;
    renderSystem.SetClearColor(background);
    renderSystem.LoadMatrix(MAT_PROJECTION, projection);
    renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
    CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Font", fontSize);
}

} // namespace Orna::Tests
