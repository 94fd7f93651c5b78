// Tests that draw: the real root with the real OpenGL plug-in, and frames read back as pixels, on the window layer
// the plug-in chooses (the headless one when no DISPLAY is set, as for the tests that need no X server).
//
// CDisplayTest builds the root in a fresh working directory (it loads the platform services and GLBackend from
// the build's lib/ folder), captures the log, makes "OpenGL" the active render system, opens its window and runs
// the root's frame loop for a number of frames. CTestApp is the application object of those frames: it counts
// its callbacks and keeps the last frame it drew. What a user or a window manager does to an X window is in
// OrnaTestX11.h.
#pragma once

#include "OrnaTestFiles.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaColor.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderWindow.h>
#include <Orna/OrnaRoot.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orna::Tests {

// Pixels read back from a frame (IRenderWindow::CopyToImage), top row first.
class CFrame
{
public:
    CFrame() = default;
    explicit CFrame(const CImage& image) : m_Image(image) {}

    unsigned int GetWidth() const { return static_cast<unsigned int>(m_Image.GetSize().x); }
    unsigned int GetHeight() const { return static_cast<unsigned int>(m_Image.GetSize().y); }
    // (0, 0) is the top left corner.
    CColor GetPixel(unsigned int x, unsigned int y) const;
    const CImage& GetImage() const { return m_Image; }

private:
    CImage m_Image{CVector2<int>(0, 0)};
};

// A rectangle of pixels, from its top left corner.
struct TRegion
{
    unsigned int Left;
    unsigned int Top;
    unsigned int Width;
    unsigned int Height;
};

// Every pixel of the region has the expected colour, each channel within `tolerance`; the failure names the first
// pixel that differs and how many do.
testing::AssertionResult RegionHasColor(const CFrame& frame, const TRegion& region, CColor expected, int tolerance = 2);

// How many pixels differ between two frames of one size.
unsigned int CountDifferingPixels(const CFrame& first, const CFrame& second);

// The application object of test frames. OnRender calls Draw, then reads the frame back (LastFrame).
class CTestApp : public IRenderApp
{
public:
    void OnInit() override;
    void OnUpdate() override;
    void OnRender() override;
    void OnShutdown() override;

    int InitCount() const { return m_InitCount; }
    int RenderCount() const { return m_RenderCount; }
    int ShutdownCount() const { return m_ShutdownCount; }
    // The last frame drawn, read before its buffer swap.
    const CFrame& LastFrame() const { return m_LastFrame; }

protected:
    // The scene: called between the clearing of the frame and its presentation, with the context current.
    virtual void Init() {}
    virtual void Draw() {}
    virtual void Shutdown() {}

private:
    int m_InitCount = 0;
    int m_RenderCount = 0;
    int m_ShutdownCount = 0;
    CFrame m_LastFrame;
};

class CDisplayTest : public testing::Test
{
protected:
    static const char* const WINDOW_TITLE;

    // A fresh working directory, the root, the log captured from here on, "OpenGL" active.
    CDisplayTest();
    // Shuts the root down if it still exists; a GL error in the log (the builds that check GL calls log each one)
    // fails the test. A test that causes one on purpose clears the log.
    ~CDisplayTest() override;

    CRoot& Root();
    IRenderSystem& RenderSystem();
    CLogCapture& Log() { return m_Log; }
    // Whether the log has this entry, word for word.
    bool Logged(const std::string& entry) const;

    // Sets the three options and initialises the root, which opens the main window.
    IRenderWindow& OpenWindow(unsigned int width, unsigned int height, bool fullScreen = false,
                              const std::string& depth = "32", const std::string& title = WINDOW_TITLE);
    // Shuts the root down and builds a new one with "OpenGL" active, as a program that starts again does.
    void RestartRoot();
    // Attaches `app` to the main window and runs the root's frame loop until it stops by itself or `frames`
    // frames have run; `beforeFrame`, when given, runs with the frame's number (from 0) after the messages of that
    // frame are pumped and before the frame is drawn. Returns the number of frames run.
    int RunFrames(CTestApp& app, int frames, const std::function<void(int)>& beforeFrame = {});
    // Runs two frames of `app` and returns the second, so that nothing of the window's first showing is left.
    CFrame SecondFrame(CTestApp& app);

private:
    void SelectOpenGL();

    struct TRootBuilder
    {
        TRootBuilder();
    };

    CScratchDirectory m_Directory;
    TRootBuilder m_Root;
    CLogCapture m_Log;
};

} // namespace Orna::Tests
