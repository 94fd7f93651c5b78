// The render window under real X events: the keys and requests a user and a window manager send, where the
// window goes on the screen, and that shutting down takes it off the display.
#include "OrnaTestDisplay.h"
#include "OrnaTestX11.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaConsoleLook.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <memory>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// Smaller than the screen the tests run on, so that neither side is clamped when the window is
// centred.
const unsigned int WIDTH = 160;
const unsigned int HEIGHT = 120;
// An upper bound for tests in which an event ends the loop. They expect 4 or 8 frames, so a run
// that reaches 50 means that the event was lost.
const int ENOUGH_FRAMES = 50;

class CGLWindowTest : public CDisplayTest
{
protected:
    // Passing position 0 to rfind makes it a test of the beginning, so an entry that merely
    // contains the words further on does not count.
    bool LoggedXError()
    {
        const std::vector<std::string>& entries = Log().Entries();
        return std::any_of(entries.begin(), entries.end(),
                           [](const std::string& entry) { return entry.rfind("WARNING - X error", 0) == 0; });
    }
};

TEST_F(CGLWindowTest, Escape_EndsTheLoopAtTheNextFrameAndKeepsTheWindow)
{
    IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
    CTestApp app;
    int renderedBeforeLastFrame = -1;
    const int frames = RunFrames(app, ENOUGH_FRAMES, [&](int frame) {
        if (frame == 2)
            PressKey("Escape");
        // Overwritten in each callback, so after the loop it holds the count seen in the last
        // frame, before that frame could draw.
        renderedBeforeLastFrame = app.RenderCount();
    });

    // Frames are numbered from 0: the key goes out in frame 2 and takes effect in frame 3, which
    // makes 4 frames.
    EXPECT_EQ(4, frames);
    EXPECT_TRUE(window.IsClosed());
    // The last frame is still drawn after its callback, hence one more than was noted there.
    EXPECT_EQ(renderedBeforeLastFrame + 1, app.RenderCount());
    // IsClosed is true while the X window still exists, so the flag alone does not tell that the
    // window has been destroyed.
    EXPECT_TRUE(WindowExists(WINDOW_TITLE));
}

TEST_F(CGLWindowTest, CloseRequest_DestroysTheWindowAndEndsTheLoopWithoutDrawingAgain)
{
    IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
    CTestApp app;
    int renderedBeforeLastFrame = -1;
    const int frames = RunFrames(app, ENOUGH_FRAMES, [&](int frame) {
        if (frame == 2)
            SendCloseRequest(WINDOW_TITLE);
        renderedBeforeLastFrame = app.RenderCount();
    });

    EXPECT_EQ(4, frames);
    EXPECT_TRUE(window.IsClosed());
    EXPECT_FALSE(window.IsActive());
    // Unlike after Escape, the count stays as the last callback saw it: the window is gone by
    // then, and there is nothing left to draw into.
    EXPECT_EQ(renderedBeforeLastFrame, app.RenderCount());
    EXPECT_FALSE(WindowExists(WINDOW_TITLE));
    // The X server answers a request that names a destroyed window with an error, so this also
    // shows that nothing used the old window id.
    EXPECT_FALSE(LoggedXError());
}

TEST_F(CGLWindowTest, Minimising_StopsDrawingUntilTheWindowIsRestored)
{
    IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
    CTestApp app;
    // Both vectors get one entry in each callback, so an index is a frame number. The entry is
    // taken before the callback's own request, so minimising in frame 2 first shows at index 3,
    // and restoring in frame 6 at index 7.
    std::vector<int> rendered;
    std::vector<bool> active;
    // The checks read up to index 9, so the run cannot be made shorter than 10 frames.
    RunFrames(app, 10, [&](int frame) {
        rendered.push_back(app.RenderCount());
        active.push_back(window.IsActive());
        if (frame == 2)
            MinimiseWindow(WINDOW_TITLE);
        if (frame == 6)
            RestoreWindow(WINDOW_TITLE);
    });

    EXPECT_TRUE(active[2]);
    EXPECT_FALSE(active[3]);
    EXPECT_FALSE(active[6]);
    EXPECT_TRUE(active[7]);
    // Frames 3 to 5 were not drawn (restoring repaints the window before frame 7).
    EXPECT_EQ(rendered[3], rendered[6]);
    // Compared from frame 7, after the repaint that restoring causes, so it passes only if
    // ordinary frames are drawn again.
    EXPECT_LT(rendered[7], rendered[9]);
    EXPECT_FALSE(window.IsClosed());
}

// A console look that writes down what the console tells it.
class CRecordingLook : public Console::ILook
{
public:
    // The list is shared with the test, which can therefore read it without holding on to the look
    // itself.
    explicit CRecordingLook(std::shared_ptr<std::vector<std::string>> calls) : m_Calls(std::move(calls)) {}

    // Update and Draw leave no entry, so the expected list does not depend on the number of
    // frames.
    void Update() override {}
    void Draw() const override {}
    void Show(bool shown) override { m_Calls->push_back(shown ? "Show" : "Hide"); }
    void CommandCalled(const std::string& result) override { m_Calls->push_back("Result " + result); }
    void TextChanged(const std::string& text) override { m_Calls->push_back("Text " + text); }
    void Error(const std::string& message) override { m_Calls->push_back("Error " + message); }

private:
    std::shared_ptr<std::vector<std::string>> m_Calls;
};

TEST_F(CGLWindowTest, Keys_ReachTheConsole)
{
    auto calls = std::make_shared<std::vector<std::string>>();
    // Set before the first key is sent, otherwise the opening "Show" would go to another look and
    // be missing from the list.
    CConsole::Instance().ChangeLook(new CRecordingLook(calls));
    OpenWindow(WIDTH, HEIGHT);
    CTestApp app;
    const int frames = RunFrames(app, ENOUGH_FRAMES, [](int frame) {
        switch (frame)
        {
        case 1:
            PressKey("F1");
            break;
        case 2:
            TypeText("a1");
            break;
        case 3:
            // F2 hides the console but keeps its text: when F1 shows it again in frame 5, the
            // character of Escape is added to "a1".
            PressKey("F2");
            break;
        case 4:
            TypeText("b");
            break;
        case 5:
            PressKey("F1");
            break;
        case 6:
            PressKey("Escape");
            break;
        }
    });

    // Escape goes out in frame 6 and frame 7 is the last, the same delay as in the Escape test.
    EXPECT_EQ(8, frames);
    // Escape also types its character, 27; "b" came while the console was hidden.
    EXPECT_EQ((std::vector<std::string>{"Show", "Text a", "Text a1", "Hide", "Show", "Text a1\x1b"}), *calls);
}

TEST_F(CGLWindowTest, Window_IsCentredOnTheScreen)
{
    const TScreen screen = QueryScreen();
    IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
    unsigned int width = 0, height = 0, depth = 0;
    int left = 0, top = 0;
    window.GetMetrics(width, height, depth, left, top);
    EXPECT_EQ(WIDTH, width);
    EXPECT_EQ(HEIGHT, height);
    // Each half is rounded down by itself: on a screen 1025 pixels wide this gives 512 - 80 = 432.
    EXPECT_EQ(static_cast<int>(screen.Width / 2 - WIDTH / 2), left);
    EXPECT_EQ(static_cast<int>(screen.Height / 2 - HEIGHT / 2), top);
    EXPECT_FALSE(window.IsFullScreen());
    // In a window the requested depth gives way to the desktop's.
    EXPECT_EQ(screen.Depth, depth);
}

TEST_F(CGLWindowTest, WindowLargerThanTheScreen_IsClampedToIt)
{
    const TScreen screen = QueryScreen();
    IRenderWindow& window = OpenWindow(screen.Width + 300, screen.Height + 200, false, "16");
    unsigned int width = 0, height = 0, depth = 0;
    // These start at -1 so that the zeros expected below can only have been written by GetMetrics.
    int left = -1, top = -1;
    window.GetMetrics(width, height, depth, left, top);
    EXPECT_EQ(screen.Width, width);
    EXPECT_EQ(screen.Height, height);
    EXPECT_EQ(0, left);
    EXPECT_EQ(0, top);
    EXPECT_TRUE(Logged("Created CWin32Window '" + std::string(WINDOW_TITLE) + "' : " + std::to_string(screen.Width) +
                       "x" + std::to_string(screen.Height) + ", " + std::to_string(screen.Depth) + "bpp"));
}

TEST_F(CGLWindowTest, FullScreen_SwitchesOnlyToAModeTheServerOffers)
{
    const TScreen screen = QueryScreen();
    struct TCase
    {
        unsigned int Width;
        unsigned int Height;
        bool Offered;
    };
    // The virtual display offers no mode but its own.
    for (const TCase& test : {TCase{screen.Width, screen.Height, true}, TCase{screen.Width - 80, screen.Height, false}})
    {
        // Without this a warning from the round before would still be found by the check below.
        Log().Clear();
        IRenderWindow& window = OpenWindow(test.Width, test.Height, true);
        unsigned int width = 0, height = 0, depth = 0;
        window.GetMetrics(width, height, depth);
        EXPECT_EQ(test.Width, width);
        EXPECT_EQ(test.Height, height);
        EXPECT_TRUE(window.IsFullScreen());
        // The warning must appear exactly when the mode is not offered. Even then the window opens
        // with the requested size and reports itself as full screen.
        EXPECT_EQ(!test.Offered, Logged("WARNING - ChangeDisplaySettings error")) << test.Width;
        // Ends this round's window before the next one opens; the reference must not be used after
        // this.
        RenderSystem().Shutdown();
    }
}

TEST_F(CGLWindowTest, XErrors_AreLoggedWhileAWindowIsOpen)
{
    OpenWindow(WIDTH, HEIGHT);
    // The bad request goes through a connection of the test's own. Xlib keeps one error handler
    // for the whole process, not one for each display, so the handler in force while the window is
    // open receives this error too.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    XMapWindow(display, 0x1234);
    // XMapWindow only queues its request. XSync sends it and waits for the server, so the error
    // has arrived before the log is read.
    XSync(display, False);
    XCloseDisplay(display);
    EXPECT_TRUE(LoggedXError());
}

TEST_F(CGLWindowTest, Shutdown_DestroysTheWindowAndCallsTheApplication)
{
    IRenderWindow& window = OpenWindow(64, 64);
    CTestApp app;
    // The application is handed over only here; without this frame Shutdown would have no
    // application to call.
    RunFrames(app, 1);
    // Copied first, because the window that owns the name does not outlive Shutdown.
    const std::string name = window.GetName();
    RenderSystem().Shutdown();

    EXPECT_EQ(1, app.ShutdownCount());
    EXPECT_FALSE(WindowExists(name));
    EXPECT_EQ(nullptr, RenderSystem().GetRenderTarget(name));
}

TEST_F(CGLWindowTest, RootShutdown_UnloadsThePlugInAndItsWindows)
{
    OpenWindow(64, 64);
    CTestApp app;
    RunFrames(app, 1);
    // Shuts down one level above the render system. The application must still hear of it exactly
    // once, not once from each level.
    Root().Shutdown();

    EXPECT_EQ(1, app.ShutdownCount());
    EXPECT_FALSE(WindowExists(WINDOW_TITLE));
}

} // namespace
