// Strings drawn by the font manager through the OpenGL render system, read back from the frame: their glyphs
// show inside the rectangle they measure, in their colour, and nothing shows outside it.
#include "GLScene.h"
#include "OrnaTestDisplay.h"

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaGraphicString.h>

#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaSmartPtr.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int WIDTH = 240;
const unsigned int HEIGHT = 120;
const CColor BACKGROUND(0x00, 0x00, 0x40);

// Draws its strings over the background, one by one or all together in one batch.
class CTextApp : public CTestApp
{
public:
    explicit CTextApp(std::vector<CGraphicString> strings, bool together = false)
        : m_Strings(std::move(strings)), m_Together(together)
    {
    }

protected:
    void Init() override { SetUpTextScene(*GetRenderSystem(), WIDTH, HEIGHT, BACKGROUND, 20); }

    void Draw() override
    {
        if (m_Together)
            CFontManager::Instance().DrawStrings(m_Strings.begin(), m_Strings.end());
        else
            for (const CGraphicString& string : m_Strings)
                string.Draw();
    }

private:
    std::vector<CGraphicString> m_Strings;
    bool m_Together;
};

// Every frame a backdrop, then its strings in one batch through the model-view matrix it is given; keeps every frame.
// The backdrop is a gradient behind the text and a bar in front of it, which the depth test hides the text behind.
class CFramesApp : public CTestApp
{
public:
    CFramesApp(std::vector<CGraphicString> strings, const CMatrix4& modelView)
        : m_Strings(std::move(strings)), m_ModelView(modelView)
    {
    }

    void OnRender() override
    {
        CTestApp::OnRender();
        m_Frames.push_back(LastFrame());
    }

    const std::vector<CFrame>& Frames() const { return m_Frames; }

protected:
    void Init() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        SetUpTextScene(renderSystem, WIDTH, HEIGHT, BACKGROUND, 20);
        CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "Serif", 31);
        CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "Small", 8);
        m_Declaration = CSmartPtr<IDeclaration>(renderSystem.CreateDeclaration(COLORED_VERTEX, 2));
        const auto color = [&renderSystem](int r, int g, int b, int a) {
            return VertexColor(renderSystem, CColor(r, g, b, a));
        };
        const float w = WIDTH, h = HEIGHT;
        const TColoredVertex vertices[] = {
            {0, 0, 0.9f, color(200, 30, 90, 255)},   {w, 0, 0.9f, color(10, 250, 40, 128)},
            {0, h, 0.9f, color(255, 255, 0, 255)},   {w, h, 0.9f, color(90, 90, 255, 10)},
            {100, 10, -0.5f, color(0, 0, 0, 255)},   {130, 10, -0.5f, color(60, 60, 60, 255)},
            {100, 110, -0.5f, color(0, 90, 0, 255)}, {130, 110, -0.5f, color(255, 255, 255, 255)}};
        m_Vertices = renderSystem.CreateVertexBuffer<TColoredVertex>(8, 0, vertices);
        const unsigned short indices[] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        m_Indices = renderSystem.CreateIndexBuffer<unsigned short>(12, 0, indices);
    }

    void Draw() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
        renderSystem.SetDeclaration(m_Declaration.Get());
        renderSystem.SetVB(0, m_Vertices.GetBuffer(), sizeof(TColoredVertex), 0, 7);
        renderSystem.SetIB(m_Indices.GetBuffer(), 2);
        renderSystem.DrawIndexedPrimitives(PT_TRIANGLELIST, 0, 4);
        renderSystem.LoadMatrix(MAT_MODELVIEW, m_ModelView);
        CFontManager::Instance().DrawStrings(m_Strings.begin(), m_Strings.end());
    }

private:
    std::vector<CGraphicString> m_Strings;
    CMatrix4 m_ModelView;
    std::vector<CFrame> m_Frames;
    CSmartPtr<IDeclaration> m_Declaration;
    CBuffer<TColoredVertex> m_Vertices;
    CBuffer<unsigned short> m_Indices;
};

struct TLitPixels
{
    int Inside = 0;
    int Outside = 0;
    int OffColour = 0; // lit pixels inside that are not of the string's colour
};

// Pixels that differ from the background, inside and outside the rectangle.
TLitPixels CountLitPixels(const CFrame& frame, const CRectangle& rectangle, const CColor& colour)
{
    TLitPixels lit;
    for (unsigned int y = 0; y < frame.GetHeight(); ++y)
    {
        for (unsigned int x = 0; x < frame.GetWidth(); ++x)
        {
            const CColor pixel = frame.GetPixel(x, y);
            if (pixel == BACKGROUND)
                continue;
            const bool inside = static_cast<int>(x) >= rectangle.Left() && static_cast<int>(x) < rectangle.Right() &&
                                static_cast<int>(y) >= rectangle.Top() && static_cast<int>(y) < rectangle.Bottom();
            if (!inside)
            {
                ++lit.Outside;
                continue;
            }
            ++lit.Inside;
            // Coverage blends the colour over the background, which has no red and no green.
            const bool ofColour = (pixel.GetRed() == 0 || colour.GetRed() > 0) &&
                                  (pixel.GetGreen() == 0 || colour.GetGreen() > 0) &&
                                  pixel.GetBlue() <= std::max(BACKGROUND.GetBlue(), colour.GetBlue());
            lit.OffColour += !ofColour;
        }
    }
    return lit;
}

class CGLTextTest : public CDisplayTest
{
protected:
    CGLTextTest() { OpenWindow(WIDTH, HEIGHT); }

    // The second frame, so that nothing of the window's first showing is left.
    CFrame DrawStrings(const std::vector<CGraphicString>& strings, bool together = false)
    {
        CTextApp app(strings, together);
        return SecondFrame(app);
    }
};

} // namespace

TEST_F(CGLTextTest, GlyphPixelsShowInsideTheMeasuredRectangleOnly)
{
    const struct
    {
        CGraphicString String;
        const char* Name;
    } cases[] = {
        {CGraphicString(CVector2<int>(30, 40), "Orna Hg|", CColor(0x00, 0xFF, 0x00), "Font"), "one line"},
        {CGraphicString(CVector2<int>(100, 10), "Two\nlines _{}", CColor(0xFF, 0xFF, 0x00), "Font"), "two lines"},
        {CGraphicString(CVector2<int>(5, 70), "W\tj\rM", CColor(0xFF, 0x00, 0x00), "Font"), "tab and return"},
    };
    for (const auto& c : cases)
    {
        const CFrame frame = DrawStrings({c.String});
        const CVector2<int> size = c.String.GetPixelSize();
        const CRectangle measured(c.String.Position, size);
        const TLitPixels lit = CountLitPixels(frame, measured, c.String.Color);
        EXPECT_GT(lit.Inside, size.x * size.y / 20) << c.Name;
        EXPECT_EQ(0, lit.Outside) << c.Name;
        EXPECT_EQ(0, lit.OffColour) << c.Name;
    }
}

TEST_F(CGLTextTest, EveryLineOfAStringShowsOnItsOwnLine)
{
    const CGraphicString text(CVector2<int>(20, 15), "Top\n\nBottom", CColor(0xFF, 0xFF, 0xFF), "Font");
    const CFrame frame = DrawStrings({text});
    const int height = static_cast<int>(CFontManager::Instance().GetFontHeight("Font"));
    const int width = text.GetPixelSize().x;
    const CColor white(0xFF, 0xFF, 0xFF);
    // The first and third lines have glyphs, the empty line between them none.
    EXPECT_GT(CountLitPixels(frame, CRectangle(20, 15, width, height), white).Inside, 0);
    EXPECT_TRUE(RegionHasColor(frame,
                               {20, static_cast<unsigned int>(15 + height), static_cast<unsigned int>(width),
                                static_cast<unsigned int>(height)},
                               BACKGROUND, 0));
    EXPECT_GT(CountLitPixels(frame, CRectangle(20, 15 + 2 * height, width, height), white).Inside, 0);
}

TEST_F(CGLTextTest, StringsDrawnTogetherShowTheSamePixelsAsDrawnOneByOne)
{
    CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "Serif", 31);
    // Two fonts in turn, translucent colours, strings over each other and past the window's edges.
    const std::vector<CGraphicString> strings = {
        {CVector2<int>(4, 2), "Orna Hg|_{}", CColor(0x00, 0xFF, 0x00), "Font"},
        {CVector2<int>(-6, 20), "Serif W\tj\nfi", CColor(0xFF, 0x80, 0x20, 0xA0), "Serif"},
        {CVector2<int>(30, 30), "over the serif", CColor(0xFF, 0xFF, 0xFF, 0x60), "Font"},
        {CVector2<int>(200, 100), "beyond the edge", CColor(0xFF, 0x00, 0xFF), "Font"},
    };
    const CFrame oneByOne = DrawStrings(strings);
    const CFrame together = DrawStrings(strings, true);
    ASSERT_EQ(oneByOne.GetWidth(), together.GetWidth());
    ASSERT_EQ(oneByOne.GetHeight(), together.GetHeight());
    EXPECT_EQ(0u, CountDifferingPixels(oneByOne, together));
    EXPECT_GT(CountLitPixels(together, CRectangle(0, 0, WIDTH, HEIGHT), CColor(0xFF, 0xFF, 0xFF)).Inside, 500);
}

TEST_F(CGLTextTest, StringsDrawnAgainFromTheirTexturesShowThePixelsTheirGlyphsShowed)
{
    // The first frame draws glyph quads from the atlases; the next ones draw each string as one quad of a texture of
    // its own. Three fonts, translucent colours over a gradient, strings over each other, behind the bar, past the
    // window's edges, on several lines.
    std::vector<CGraphicString> strings = {
        {CVector2<int>(4, 2), "Orna Hg|_{}", CColor(0x00, 0xFF, 0x00), "Font"},
        {CVector2<int>(-6, 20), "Serif W\tj\nfi", CColor(0xFF, 0x80, 0x20, 0xA0), "Serif"},
        {CVector2<int>(30, 30), "over the serif", CColor(0xFF, 0xFF, 0xFF, 0x60), "Font"},
        {CVector2<int>(200, 100), "beyond the edge", CColor(0xFF, 0x00, 0xFF), "Font"},
        {CVector2<int>(90, 60), "behind the bar\vand below", CColor(0x20, 0x40, 0xFF, 0xF0), "Font"},
    };
    for (int line = 0; line < 12; ++line)
        strings.emplace_back(CVector2<int>(line - 3, 9 * line),
                             "~!@#$%^&*()-=+;:'\",./?[]|\\ <>` Small " + std::to_string(line),
                             CColor(0xFF, 0xFF, 0xFF, static_cast<unsigned char>(40 + 18 * line)), "Small");
    CFramesApp backdrop({}, CMatrix4());
    EXPECT_EQ(1, RunFrames(backdrop, 1));
    for (const CMatrix4& modelView : {CMatrix4(), CMatrix4::MakeTranslation(9, -4, 0)})
    {
        CFramesApp app(strings, modelView);
        EXPECT_EQ(3, RunFrames(app, 3));
        ASSERT_EQ(3u, app.Frames().size());
        EXPECT_GT(CountDifferingPixels(backdrop.Frames()[0], app.Frames()[0]), 2000u);
        EXPECT_EQ(0u, CountDifferingPixels(app.Frames()[0], app.Frames()[1]));
        EXPECT_EQ(0u, CountDifferingPixels(app.Frames()[0], app.Frames()[2]));
    }
}
