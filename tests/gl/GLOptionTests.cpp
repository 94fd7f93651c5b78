// The render system's options as Initialise reads them: the video mode, the colour depth and full screen.
#include "OrnaOGLException.h"
#include "OrnaOGLRenderSystem.h"
#include "OrnaTestDisplay.h"

#include <Orna/OrnaRoot.h>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// Tests set option texts on the render system, let the root initialise it, and check the window
// that opens or the exception that is raised. The fixture's Initialise stores all three options
// before starting, so a test need not rely on values left by an earlier case. Failures are checked
// twice, in the exception's text and in the log entry whose start ShortText builds. The
// missing-option test at the end does without the fixture and drives render systems of its own,
// since it has to erase entries from their option table.
class CGLOptionTest : public CDisplayTest
{
protected:
    // Initialise with the options set to those values; the window it opens, or the exception's texts.
    IRenderWindow* Initialise(const std::string& videoMode, const std::string& depth, const std::string& fullScreen)
    {
        RenderSystem().SetConfigOption("Video Mode", videoMode);
        RenderSystem().SetConfigOption("Color Depth", depth);
        RenderSystem().SetConfigOption("Fullscreen", fullScreen);
        return Root().Initialise(true, WINDOW_TITLE);
    }
};

// The short text logged by a raise in Initialise, without its source line number.
std::string ShortText(const std::string& message)
{
    // The text stops right after the L, just before the line number, so callers can only compare
    // it with the start of a log entry.
    return "EXCEPTION COGLException in COGLRenderSystem::Initialise --> " + message + " (OrnaOGLRenderSystem, L";
}

TEST_F(CGLOptionTest, UnusableValues_RaiseWithTheirMessage)
{
    struct TCase
    {
        const char* VideoMode;
        const char* Depth;
        const char* Message;
    };
    // Each row spoils one value and keeps the other usable, so the message shows which check
    // raised.
    const TCase cases[] = {
        {"800X600", "32", "Invalid Video Mode provided"}, // the search is for a lower-case x
        {"800600", "32", "Invalid Video Mode provided"},
        {"800x600", "0", "Invalid Color Depth provided"},
        {"800x600", "deep", "Invalid Color Depth provided"},
    };
    for (const TCase& test : cases)
    {
        // Emptying the log makes the last entry below belong to this case and not to the one
        // before.
        Log().Clear();
        try
        {
            Initialise(test.VideoMode, test.Depth, "no");
            ADD_FAILURE() << test.VideoMode << " " << test.Depth << " opened a window";
        }
        catch (const COGLException& e)
        {
            // Searching backwards from position 0 can match only at position 0, so a result of 0
            // means that the text starts this way.
            EXPECT_EQ(0u, std::string(e.what()).rfind(std::string("Error OpenGL: ") + test.Message +
                                                          "\n\nFile: "
                                                          "'OrnaOGLRenderSystem' Line: ",
                                                      0))
                << e.what();
            ASSERT_FALSE(Log().Entries().empty());
            EXPECT_EQ(0u, Log().Entries().back().rfind(ShortText(test.Message), 0)) << Log().Entries().back();
        }
        // A refused start must not leave a render target behind under the window's title.
        EXPECT_EQ(nullptr, RenderSystem().GetRenderTarget(WINDOW_TITLE));
    }
}

TEST_F(CGLOptionTest, VideoModeStartingWithX_IsAcceptedWithWidthZero)
{
    // The x is the first character, so the width text is empty while the height text is 300.
    IRenderWindow* window = Initialise("x300", "32", "no");
    ASSERT_NE(nullptr, window);
    // No window is narrower than the window's minimum size.
    EXPECT_EQ(100u, window->GetWidth());
    EXPECT_EQ(300u, window->GetHeight());
}

TEST_F(CGLOptionTest, FullScreenOptions_OpenAFullScreenWindowOfThatModeAndDepth)
{
    IRenderWindow* window = Initialise("800x600", "16", "yes");
    ASSERT_NE(nullptr, window);
    unsigned int width = 0, height = 0, depth = 0;
    // Starting from -1 shows that GetMetrics really wrote the zeros expected below.
    int left = -1, top = -1;
    window->GetMetrics(width, height, depth, left, top);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_EQ(800u, width);
    EXPECT_EQ(600u, height);
    EXPECT_EQ(16u, depth);
    EXPECT_EQ(0, left);
    EXPECT_EQ(0, top);
    EXPECT_TRUE(Logged("Created CWin32Window 'Orna Test Window' : 800x600, 16bpp"));
}

TEST_F(CGLOptionTest, FullScreenParsesLikeTheBooleanConverter)
{
    struct TCase
    {
        const char* Value;
        bool FullScreen;
    };
    // The comparison is case-sensitive: "yes" gives full screen, while "Yes" counts as no.
    for (const TCase& test : {TCase{"yes", true}, TCase{"true", true}, TCase{"no", false}, TCase{"Yes", false}})
    {
        IRenderWindow* window = Initialise("320x200", "32", test.Value);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(test.FullScreen, window->IsFullScreen()) << test.Value;
        // The next pass opens a window with the same title, so this one has to go first.
        RenderSystem().Shutdown();
    }
}

TEST_F(CGLOptionTest, DisplayOption_IsSavedAndRestoredLikeTheOthers)
{
    // The default here, with no DISPLAY, is the headless layer: the saved choice must be the other one.
    ASSERT_EQ("Headless", RenderSystem().GetConfigOptions().at("Display").Value);
    RenderSystem().SetConfigOption("Display", "X11");
    Root().SaveConfig();
    // The restart comes between saving and restoring, so that the value read at the end comes from
    // the saved configuration.
    RestartRoot();
    ASSERT_TRUE(Root().RestoreConfig());

    EXPECT_EQ("X11", RenderSystem().GetConfigOptions().at("Display").Value);
}

// A render system whose options can go missing.
class COptionlessRenderSystem : public COGLRenderSystem
{
public:
    void RemoveOption(const std::string& name) { m_ConfigOptions.erase(name); }
};

TEST(GLOptions, MissingOption_RaisesNamingIt)
{
    CLogCapture log;
    for (const char* name : {"Video Mode", "Color Depth", "Fullscreen", "Display"})
    {
        // A fresh render system for each name keeps exactly one option missing at a time.
        COptionlessRenderSystem renderSystem;
        renderSystem.RemoveOption(name);
        try
        {
            renderSystem.Initialise(true, "Missing option");
            ADD_FAILURE() << name << " was not missed";
        }
        catch (const COGLException& e)
        {
            const std::string message = std::string("Can't find \"") + name + "\" option";
            EXPECT_EQ(0u, std::string(e.what()).rfind("Error OpenGL: " + message + "\n", 0)) << e.what();
            EXPECT_EQ(0u, log.Entries().back().rfind(ShortText(message), 0)) << log.Entries().back();
        }
    }
}

} // namespace
