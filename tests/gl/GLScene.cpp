/*
 * Shared set-up for drawing tests: the layout of a coloured vertex, its colour conversion, and
 * matrices that make vertex coordinates equal window pixels.
 */
#include "GLScene.h"

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaMatrix4.h>

namespace Orna::Tests {

// The order follows the members of TColoredVertex, three floats and then the 32-bit colour, so
// change both together.
const TDeclarationElement COLORED_VERTEX[2] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                               {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR}};

std::uint32_t VertexColor(const IRenderSystem& renderSystem, const CColor& color)
{
    return static_cast<std::uint32_t>(renderSystem.ConvertColor(color));
}

void SetUpPixelScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background)
{
    renderSystem.SetClearColor(background);
    renderSystem.LoadMatrix(MAT_PROJECTION,
                            CMatrix4::MakePixelProjection(static_cast<float>(width), static_cast<float>(height)));
    // Starting from a plain matrix keeps vertices at their pixel positions until a test loads its
    // own.
    renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
}

void SetUpTextScene(IRenderSystem& renderSystem, unsigned int width, unsigned int height, const CColor& background,
                    int fontSize)
{
    SetUpPixelScene(renderSystem, width, height, background);
    CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Font", fontSize);
}

} // namespace Orna::Tests
