// Which window layer the OpenGL plug-in draws through: the "Display" option's default where a display can or
// cannot be opened, an explicit choice and what its failures say, and the same picture on both layers. Runs on a
// virtual X display, which the cases hide by changing DISPLAY.
#include "GLScene.h"
#include "OrnaOGLException.h"
#include "OrnaOGLRenderSystem.h"
#include "OrnaTestDisplay.h"
#include "OrnaTestX11.h"

#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaSmartPtr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int WIDTH = 200;
// The expected message of the oversized surface quotes this height in 100000x150, so the two
// change together.
const unsigned int HEIGHT = 150;
const CColor BACKGROUND(0x20, 0x30, 0x40);
// No server listens there.
const char* const NO_SERVER = ":4242";

// Sets DISPLAY (or removes it, for null) for the time of a case.
class CDisplayVariable
{
public:
    explicit CDisplayVariable(const char* value)
    {
        // Copied before the variable changes, and left empty if there was none, so that the
        // destructor can tell an unset variable from one set to an empty string.
        if (const char* current = std::getenv("DISPLAY"))
            m_Previous = current;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }

    ~CDisplayVariable()
    {
        if (m_Previous)
            setenv("DISPLAY", m_Previous->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> m_Previous;
};

// What both layers must draw alike: a triangle shaded between three colours and a line of text blended over it.
class CSceneApp : public CTestApp
{
protected:
    void Init() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        SetUpTextScene(renderSystem, WIDTH, HEIGHT, BACKGROUND, 18);
        const TColoredVertex corners[] = {{20, 140, 0, VertexColor(renderSystem, CColor(0xFF, 0x00, 0x00))},
                                          {100, 10, 0, VertexColor(renderSystem, CColor(0x00, 0xFF, 0x00))},
                                          {180, 140, 0, VertexColor(renderSystem, CColor(0x00, 0x00, 0xFF))}};
        m_Triangle = renderSystem.CreateVertexBuffer<TColoredVertex>(3, 0, corners);
        m_Declaration = CSmartPtr<IDeclaration>(renderSystem.CreateDeclaration(COLORED_VERTEX, 2));
        m_Text = std::make_unique<CGraphicString>(CVector2<int>(15, 60), "Orna, Hg 42 {}", CColor(255, 255, 0), "Font");
    }

    void Draw() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.SetDeclaration(m_Declaration.Get());
        renderSystem.SetVB(0, m_Triangle.GetBuffer(), sizeof(TColoredVertex), 0, 2);
        // The triangle goes first, as the text's edges blend with what is already drawn.
        renderSystem.DrawPrimitives(PT_TRIANGLELIST, 0, 1);
        m_Text->Draw();
    }

    void Shutdown() override
    {
        m_Text.reset();
        m_Triangle = CBuffer<TColoredVertex>();
        m_Declaration = CSmartPtr<IDeclaration>();
    }

private:
    CBuffer<TColoredVertex> m_Triangle;
    CSmartPtr<IDeclaration> m_Declaration;
    std::unique_ptr<CGraphicString> m_Text;
};

// Opens no window in its constructor, because each case has to choose the layer first.
class CGLWindowLayerTest : public CDisplayTest
{
protected:
    // The scene's second frame on that layer, in a root of its own.
    CFrame DrawOn(const std::string& layer)
    {
        // The order matters: the restart comes first so that the option lands on the new render
        // system, and the option comes before the window, whose opening starts the chosen layer.
        RestartRoot();
        RenderSystem().SetConfigOption("Display", layer);
        OpenWindow(WIDTH, HEIGHT);
        CSceneApp app;
        return SecondFrame(app);
    }
};

} // namespace

// Builds a render system under each DISPLAY without opening a window. The first row needs a
// display that can be opened; in the others X11 cannot start, so the default moves on to the
// second layer offered.
TEST(GLWindowLayers, DisplayOption_OffersTheBuildsLayersAndDefaultsToTheFirstThatCanStart)
{
    CLogCapture log;
    const struct
    {
        const char* Display; // null: no DISPLAY
        const char* Default;
    } cases[] = {
        {std::getenv("DISPLAY"), "X11"},
        {NO_SERVER, "Headless"},
        {nullptr, "Headless"},
    };
    for (const auto& c : cases)
    {
        // Declared before the render system and so destroyed after it: DISPLAY stays changed for
        // the render system's whole life.
        const CDisplayVariable display(c.Display);
        COGLRenderSystem renderSystem;
        const std::map<std::string, _ConfigOption> options = renderSystem.GetConfigOptions();
        ASSERT_EQ(1u, options.count("Display"));
        const _ConfigOption& option = options.at("Display");
        EXPECT_EQ(c.Default, option.Value) << (c.Display ? c.Display : "no DISPLAY");
        EXPECT_EQ((std::vector<std::string>{"X11", "Headless"}), option.PossibleValues);
        EXPECT_FALSE(option.Immutable);
    }
}

// Each row chooses a layer, opens a window under its DISPLAY and expects either that window or an
// exception. Headless must open with no server listening, while X11 must fail there; an unknown
// layer name is refused by Initialise.
TEST_F(CGLWindowLayerTest, ChosenLayer_OpensTheWindowOrFailsNamingTheLayerAndItsCall)
{
    const struct
    {
        const char* Layer;
        const char* Display;
        unsigned int Width;
        bool FullScreen;
        // Compared as a prefix, by an rfind that can only match at position 0. The oversized case
        // therefore stops before the largest size, which depends on the driver.
        const char* Message; // null: the window opens
        const char* Function;
    } cases[] = {
        {"X11", std::getenv("DISPLAY"), WIDTH, false, nullptr, ""},
        {"Headless", std::getenv("DISPLAY"), WIDTH, false, nullptr, ""},
        {"Headless", NO_SERVER, WIDTH, true, nullptr, ""},
        {"X11", NO_SERVER, WIDTH, false, "X11 window layer: XOpenDisplay failed: no display \":4242\"",
         "CWin32Window::Create"},
        {"Headless", std::getenv("DISPLAY"), 100000, true,
         "Headless window layer: eglCreatePbufferSurface refused: 100000x150 is larger than the largest surface, ",
         "CWin32Window::Create"},
        {"Wayland", std::getenv("DISPLAY"), WIDTH, false, "Invalid Display provided", "COGLRenderSystem::Initialise"},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.Layer) + " on " + c.Display + (c.FullScreen ? ", full screen" : "");
        // Keeps a line logged by an earlier row from satisfying this one.
        Log().Clear();
        // Outside the try block: even "Wayland" is accepted here and refused only when the window
        // is opened.
        RenderSystem().SetConfigOption("Display", c.Layer);
        try
        {
            // Lives in the try block only, so DISPLAY has its old value again before the handler
            // runs and before WindowExists looks at the display.
            const CDisplayVariable display(c.Display);
            IRenderWindow& window = OpenWindow(c.Width, HEIGHT, c.FullScreen);
            EXPECT_EQ(nullptr, c.Message) << name << " opened a window";
            EXPECT_TRUE(Logged("Window layer " + std::string(c.Layer) + " started")) << name;
            EXPECT_EQ(c.Width, window.GetWidth()) << name;
            EXPECT_EQ(HEIGHT, window.GetHeight()) << name;
        }
        catch (const COGLException& e)
        {
            ASSERT_NE(nullptr, c.Message) << name << ": " << e.what();
            EXPECT_EQ(0u, std::string(e.what()).rfind(std::string("Error OpenGL: ") + c.Message, 0)) << e.what();
            const std::string shortText = std::string("EXCEPTION COGLException in ") + c.Function + " --> " + c.Message;
            const std::vector<std::string>& entries = Log().Entries();
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                    [&](const std::string& entry) { return entry.rfind(shortText, 0) == 0; }))
                << name << " did not log " << shortText;
            EXPECT_EQ(nullptr, RenderSystem().GetRenderTarget(WINDOW_TITLE)) << name;
        }
        // Only the X11 layer puts a window on the display.
        EXPECT_EQ(std::string(c.Layer) == "X11" && !c.Message, WindowExists(WINDOW_TITLE)) << name;
        // Runs after success and expected failure alike, so that the next row opens its window
        // from a render system that was shut down.
        RenderSystem().Shutdown();
    }
}

TEST_F(CGLWindowLayerTest, BothLayers_DrawTheSamePicture)
{
    const CFrame onX11 = DrawOn("X11");
    const CFrame headless = DrawOn("Headless");

    ASSERT_EQ(WIDTH, headless.GetWidth());
    ASSERT_EQ(HEIGHT, headless.GetHeight());
    ASSERT_EQ(WIDTH, onX11.GetWidth());
    ASSERT_EQ(HEIGHT, onX11.GetHeight());
    // Two empty pictures would be equal too, so the checks below look for the scene. One picture
    // is enough for them once both are equal.
    EXPECT_EQ(0u, CountDifferingPixels(onX11, headless));
    // Both pictures have the scene: the shaded triangle and the yellow text over it.
    EXPECT_EQ(BACKGROUND, headless.GetPixel(0, 0));
    // The triangle's shading cannot pass for text: between its pure red, green and blue corners,
    // red and green share 255 at most, so they cannot both exceed 200.
    const auto yellow = [](CColor pixel) {
        return pixel.GetRed() > 200 && pixel.GetGreen() > 200 && pixel.GetBlue() < 60;
    };
    unsigned int text = 0;
    unsigned int shaded = 0;
    for (unsigned int y = 0; y < HEIGHT; ++y)
    {
        for (unsigned int x = 0; x < WIDTH; ++x)
        {
            const CColor pixel = headless.GetPixel(x, y);
            text += yellow(pixel);
            shaded += pixel != BACKGROUND && !yellow(pixel);
        }
    }
    EXPECT_GT(text, 100u);
    // The triangle is 160 pixels wide and 130 high, about 10400 pixels less those under the text;
    // the bound is 7500.
    EXPECT_GT(shaded, WIDTH * HEIGHT / 4);
}
