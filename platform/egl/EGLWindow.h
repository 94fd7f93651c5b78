// CEGLWindow: the headless window layer. An off-screen EGL pbuffer with the OpenGL context that draws into it, on
// Mesa's surfaceless platform or else the first EGL device: rendering and reading frames back with no display
// server. An IWindow (WindowLayer.h), whose calls and ownership it follows.
//
// The surface has the size it is created with and nobody sees it, so there is no input, no focus and no window
// manager. Its messages:
//   Create                                 -> MSG_CREATE
//   SIGTERM or SIGINT to the process       -> MSG_CLOSE (EGLSignalWatch.h)
//   SIGUSR1 to the process                 -> MSG_PICTURE
// Its screen is as large as the largest surface, and of depth 24 like the pixel formats it picks (8 bits per
// channel, no alpha, as an X screen has); a full-screen window only takes its size.
//
// The EGL display is never terminated: EGL gives every user of the default device the same display, and
// terminating it would end the contexts of the others (another window, a test's own context).
#pragma once

#include <WindowLayers.h>

#include <memory>
#include <string>

namespace Orna::EGL {

// "Headless": the layer of machines with no display server.
extern const WindowLayer::TLayer LAYER;

class CEGLWindow : public WindowLayer::IWindow
{
public:
    CEGLWindow();
    // Close().
    ~CEGLWindow() override;
    CEGLWindow(const CEGLWindow&) = delete;
    CEGLWindow& operator=(const CEGLWindow&) = delete;

    const char* GetName() const override;
    const std::string& GetFailure() const override;

    // Initialises the display for desktop OpenGL; there are no warnings to report.
    bool OpenDisplay(WindowLayer::TWarningReport report) override;
    WindowLayer::TScreenInfo GetScreen() const override;
    bool ChooseVisual(unsigned int colourBits) override;
    // A pbuffer of the placement's size; refused when it is larger than the screen.
    bool Create(const std::string& title, const WindowLayer::TPlacement& placement, WindowLayer::TWindowProc procedure,
                void* owner) override;
    // Nothing to show.
    void Show() override;
    void GetClientSize(unsigned int& width, unsigned int& height) const override;

    // Every size up to the screen's is offered, and nothing changes.
    bool SwitchDisplayMode(unsigned int width, unsigned int height) override;
    void RestoreDisplayMode() override;

    bool CreateContext() override;
    bool MakeCurrent() override;
    void SwapBuffers() override;
    void DeleteContext() override;
    void DestroyWindow() override;
    void Close() override;

    bool HasWindow() const override;
    bool HasContext() const override;

    void DispatchPendingEvents() override;

    void* GetProcAddress(const char* name) const override;

private:
    struct TState;

    std::unique_ptr<TState> m_pState;
};

} // namespace Orna::EGL
