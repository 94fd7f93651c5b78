// The scene of the tests that draw text on a display: x to the right and y down in pixels from the window's top
// left corner, over a clear colour, with DejaVu Sans (from Debian's fonts-dejavu-core) loaded as "Font".
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaRenderSystem.h>

namespace Orna::Tests {

// Sets the scene up on the render system of a window that size; called from the application's OnInit.
void SetUpTextScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background,
                    int fontSize);

} // namespace Orna::Tests
