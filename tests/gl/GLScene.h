// The scene of the tests that draw on a display: x to the right and y down in pixels from the window's top left
// corner, over a clear colour, with vertices of a position and a colour; for text, DejaVu Sans (from Debian's
// fonts-dejavu-core) loaded as "Font".
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaDeclaration.h>
#include <Orna/OrnaRenderSystem.h>

#include <cstdint>

namespace Orna::Tests {

// A vertex of COLORED_VERTEX; its colour is what VertexColor makes of a CColor.
struct TColoredVertex
{
    float X, Y, Z;
    std::uint32_t Color;
};

extern const TDeclarationElement COLORED_VERTEX[2];

// The colour as the render system wants it in a vertex.
std::uint32_t VertexColor(const IRenderSystem& renderSystem, const CColor& color);

// Sets the scene up on the render system of a window that size; called from the application's OnInit.
void SetUpPixelScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background);
// The same, and the font loaded at that size.
void SetUpTextScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background,
                    int fontSize);

} // namespace Orna::Tests
