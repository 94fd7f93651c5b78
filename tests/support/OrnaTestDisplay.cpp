/*
 * Drives the root's frame loop for a limited number of frames and turns what was drawn into pixels
 * a test can compare. RunFrames attaches the application and adds a counter to the message pump;
 * each pass runs the test's step, and the pass that reaches the limit asks the root to stop. The
 * application copies the window after each draw, and the pixel helpers work on such copies. The
 * window must be open before frames are run.
 */
#include "OrnaTestDisplay.h"
#include "OrnaTestX11.h"

#include <Orna/OrnaMessagePump.h>
#include <Orna/OrnaRoot.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace Orna::Tests {

namespace {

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
        // With a limit of 2, the passes hand out the numbers 0 and 1, and the second raises the
        // count to 2 and stops the loop. A limit of zero or less still stops at the first pass.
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
    // An empty region succeeds, while one that reaches outside the frame throws from GetPixel.
    for (unsigned int y = region.Top; y < region.Top + region.Height; ++y)
    {
        for (unsigned int x = region.Left; x < region.Left + region.Width; ++x)
        {
            const CColor pixel = frame.GetPixel(x, y);
            if (close(pixel.GetAlpha(), expected.GetAlpha()) && close(pixel.GetRed(), expected.GetRed()) &&
                close(pixel.GetGreen(), expected.GetGreen()) && close(pixel.GetBlue(), expected.GetBlue()))
                continue;
            // The postfix increment lets just the first mismatch through to the text; later ones
            // are only counted.
            if (differing++ == 0)
                first << std::hex << "pixel (" << std::dec << x << ", " << y << ") is 0x" << std::hex << pixel.ToARGB();
        }
    }
    if (differing == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels of the region differ from 0x" << std::hex
                                       << expected.ToARGB() << "; " << first.str();
}

// The first frame sets the bounds, so a smaller second frame makes GetPixel throw.
unsigned int CountDifferingPixels(const CFrame& first, const CFrame& second)
{
    unsigned int differing = 0;
    for (unsigned int y = 0; y < first.GetHeight(); ++y)
    {
        for (unsigned int x = 0; x < first.GetWidth(); ++x)
            differing += first.GetPixel(x, y) != second.GetPixel(x, y);
    }
    return differing;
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

// Runs as the constructor of a member: m_Root is declared between m_Directory and m_Log, so the
// root starts inside the scratch directory and the log capture begins once it exists. Keep that
// member order.
CDisplayTest::TRootBuilder::TRootBuilder()
{
    KeepX11DriverLoaded();
    CRoot::Instance();
}

CDisplayTest::CDisplayTest()
{
    SelectOpenGL();
}

void CDisplayTest::SelectOpenGL()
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
    // Shutting down first means that errors logged on the way out are scanned too; m_Log is a
    // member, so it is still alive in this body.
    if (CRoot::IsCreated())
        CRoot::Instance().Shutdown();
    // A GL error is a fault of the code under test, whatever the test looks at.
    for (const std::string& entry : m_Log.Entries())
    {
        if (entry.rfind("WARNING - OpenGL error ", 0) == 0)
            ADD_FAILURE() << entry;
    }
}

void CDisplayTest::RestartRoot()
{
    Root().Shutdown();
    SelectOpenGL();
}

CRoot& CDisplayTest::Root()
{
    return CRoot::Instance();
}

IRenderSystem& CDisplayTest::RenderSystem()
{
    return *Root().GetRenderSystem();
}

bool CDisplayTest::Logged(const std::string& entry) const
{
    const std::vector<std::string>& entries = m_Log.Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

IRenderWindow& CDisplayTest::OpenWindow(unsigned int width, unsigned int height, bool fullScreen,
                                        const std::string& depth, const std::string& title)
{
    // The options must be set before Initialise, which opens the window; 640 and 480 give
    // "640x480".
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
    // The counter lives on this stack frame, so the pump must drop its pointer on both ways out,
    // before the counter is destroyed.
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

CFrame CDisplayTest::SecondFrame(CTestApp& app)
{
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(2, RunFrames(app, 2));
    return app.LastFrame();
}

} // namespace Orna::Tests
