#include "OrnaTestDisplay.h"

#include <Orna/OrnaMessagePump.h>
#include <Orna/OrnaRoot.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Orna::Tests {

namespace {

// How long the helpers leave the server to pass their events on to the window's connection.
const auto DELIVERY_TIME = std::chrono::milliseconds(50);

using TDisplay = std::unique_ptr<Display, int (*)(Display*)>;

TDisplay OpenTestDisplay()
{
    TDisplay display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (!display)
        throw std::runtime_error("the test cannot open the X display");
    return display;
}

// Waits until the server has handled everything sent and the window had time to receive its events.
void Deliver(Display* display)
{
    XSync(display, False);
    std::this_thread::sleep_for(DELIVERY_TIME);
}

// Every render window has a display connection of its own, and the GL driver is unloaded when the last
// connection that used it closes; the driver's remaining allocations could then no longer be told apart from
// leaks of the code under test. This connection uses GL once and stays open until the program ends.
void KeepGLDriverLoaded()
{
    static Display* display = [] {
        Display* opened = XOpenDisplay(nullptr);
        int attributes[] = {GLX_RGBA, None};
        if (XVisualInfo* visual = opened ? glXChooseVisual(opened, DefaultScreen(opened), attributes) : nullptr)
            XFree(visual);
        return opened;
    }();
    if (!display)
        throw std::runtime_error("the test cannot open the X display");
}

Window FindWindow(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name)
    {
        const bool found = title == name;
        XFree(name);
        if (found)
            return parent;
    }
    Window root = None;
    Window unusedParent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &unusedParent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        found = FindWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

Window RequireWindow(Display* display, const std::string& title)
{
    const Window window = FindWindow(display, DefaultRootWindow(display), title);
    if (window == None)
        throw std::runtime_error("no window titled '" + title + "'");
    return window;
}

void FakeKey(Display* display, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        throw std::runtime_error("the keyboard map has no key for a symbol the test sends");
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
}

// Stops the root's loop after a number of frames, and runs the test's step before each frame.
class CFrameCounter : public IEventSource
{
public:
    CFrameCounter(int frames, const std::function<void(int)>& beforeFrame)
        : m_Frames(frames), m_BeforeFrame(beforeFrame)
    {
    }

    void DispatchPendingEvents() override
    {
        if (m_BeforeFrame)
            m_BeforeFrame(m_Count);
        if (++m_Count >= m_Frames)
            CRoot::Instance().StopRendering();
    }

    int Count() const { return m_Count; }

private:
    int m_Frames;
    std::function<void(int)> m_BeforeFrame;
    int m_Count = 0;
};

} // namespace

CColor CFrame::GetPixel(unsigned int x, unsigned int y) const
{
    if (x >= GetWidth() || y >= GetHeight())
        throw std::out_of_range("no such pixel in the frame");
    return m_Image.GetPixel(static_cast<int>(x), static_cast<int>(y));
}

testing::AssertionResult RegionHasColor(const CFrame& frame, const TRegion& region, CColor expected, int tolerance)
{
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    int differing = 0;
    std::ostringstream first;
    for (unsigned int y = region.Top; y < region.Top + region.Height; ++y)
    {
        for (unsigned int x = region.Left; x < region.Left + region.Width; ++x)
        {
            const CColor pixel = frame.GetPixel(x, y);
            if (close(pixel.GetAlpha(), expected.GetAlpha()) && close(pixel.GetRed(), expected.GetRed()) &&
                close(pixel.GetGreen(), expected.GetGreen()) && close(pixel.GetBlue(), expected.GetBlue()))
                continue;
            if (differing++ == 0)
                first << std::hex << "pixel (" << std::dec << x << ", " << y << ") is 0x" << std::hex << pixel.ToARGB();
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels of the region differ from 0x" << std::hex
                                       << expected.ToARGB() << "; " << first.str();
}

void CTestApp::OnInit()
{
    ++m_InitCount;
    Init();
}

void CTestApp::OnUpdate()
{
}

void CTestApp::OnRender()
{
    ++m_RenderCount;
    Draw();
    CImage image;
    static_cast<IRenderWindow*>(m_pRenderTarget)->CopyToImage(image);
    m_LastFrame = CFrame(image);
}

void CTestApp::OnShutdown()
{
    ++m_ShutdownCount;
    Shutdown();
}

const char* const CDisplayTest::WINDOW_TITLE = "Orna Test Window";

CDisplayTest::TRootBuilder::TRootBuilder()
{
    KeepGLDriverLoaded();
    CRoot::Instance();
}

CDisplayTest::CDisplayTest()
{
    for (IRenderSystem* renderSystem : *Root().GetAvailableRenderers())
    {
        if (renderSystem->GetName() == "OpenGL")
            Root().SetRenderSystem(renderSystem);
    }
    if (!Root().GetRenderSystem())
        throw std::runtime_error("the root has no OpenGL render system");
}

CDisplayTest::~CDisplayTest()
{
    if (CRoot::IsCreated())
        CRoot::Instance().Shutdown();
    // A GL error is a fault of the code under test, whatever the test looks at.
    for (const std::string& entry : m_Log.Entries())
    {
        if (entry.rfind("WARNING - OpenGL error ", 0) == 0)
            ADD_FAILURE() << entry;
    }
}

CRoot& CDisplayTest::Root()
{
    return CRoot::Instance();
}

IRenderSystem& CDisplayTest::RenderSystem()
{
    return *Root().GetRenderSystem();
}

IRenderWindow& CDisplayTest::OpenWindow(unsigned int width, unsigned int height, bool fullScreen,
                                        const std::string& depth, const std::string& title)
{
    RenderSystem().SetConfigOption("Video Mode", std::to_string(width) + "x" + std::to_string(height));
    RenderSystem().SetConfigOption("Color Depth", depth);
    RenderSystem().SetConfigOption("Fullscreen", fullScreen ? "yes" : "no");
    return *Root().Initialise(true, title);
}

int CDisplayTest::RunFrames(CTestApp& app, int frames, const std::function<void(int)>& beforeFrame)
{
    RenderSystem().SetRenderApp(&app);
    CFrameCounter counter(frames, beforeFrame);
    Root().GetMessagePump().AddSource(&counter);
    try
    {
        Root().StartRendering();
    }
    catch (...)
    {
        Root().GetMessagePump().RemoveSource(&counter);
        throw;
    }
    Root().GetMessagePump().RemoveSource(&counter);
    return counter.Count();
}

void PressKey(const std::string& keyName)
{
    TDisplay display = OpenTestDisplay();
    const KeySym symbol = XStringToKeysym(keyName.c_str());
    if (symbol == NoSymbol)
        throw std::runtime_error("no key symbol named " + keyName);
    FakeKey(display.get(), symbol);
    Deliver(display.get());
}

void TypeText(const std::string& text)
{
    TDisplay display = OpenTestDisplay();
    for (unsigned char character : text)
        FakeKey(display.get(), character == ' ' ? XK_space : static_cast<KeySym>(character));
    Deliver(display.get());
}

void SendCloseRequest(const std::string& windowTitle)
{
    TDisplay display = OpenTestDisplay();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = RequireWindow(display.get(), windowTitle);
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), event.xclient.window, False, NoEventMask, &event);
    Deliver(display.get());
}

void MinimiseWindow(const std::string& windowTitle)
{
    TDisplay display = OpenTestDisplay();
    XUnmapWindow(display.get(), RequireWindow(display.get(), windowTitle));
    Deliver(display.get());
}

void RestoreWindow(const std::string& windowTitle)
{
    TDisplay display = OpenTestDisplay();
    XMapWindow(display.get(), RequireWindow(display.get(), windowTitle));
    Deliver(display.get());
}

bool WindowExists(const std::string& windowTitle)
{
    TDisplay display = OpenTestDisplay();
    return FindWindow(display.get(), DefaultRootWindow(display.get()), windowTitle) != None;
}

TScreen QueryScreen()
{
    TDisplay display = OpenTestDisplay();
    const int screen = DefaultScreen(display.get());
    return {static_cast<unsigned int>(DisplayWidth(display.get(), screen)),
            static_cast<unsigned int>(DisplayHeight(display.get(), screen)),
            static_cast<unsigned int>(DefaultDepth(display.get(), screen))};
}

} // namespace Orna::Tests
