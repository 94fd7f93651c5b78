// CWin32Window: the OpenGL plug-in's render window, an X window with its GLX context (X11Window.h).
//
// The render system creates it in CreateRenderWindow, attaches it as the main window and deletes it at Shutdown.
// While it exists its display connection is a source of the root's message pump, whose events reach the window
// procedure as messages: they set the active and close flags, resize the target and hand keys to the console
// (F1 shows it, F2 hides it, every typed character goes to it). Escape and the window manager's close request
// close the window; the close request also destroys the X window at once, and nothing is drawn or presented
// after that.
#pragma once

#include <Orna/OrnaRenderWindow.h>

#include <X11Window.h>

#include <memory>
#include <string>

namespace Orna {

class IEventSource;

class CWin32Window : public IRenderWindow
{
public:
    // Inactive, not ready, not closed, no window.
    CWin32Window();
    // Destroy(), then the target's destruction (the application's OnShutdown).
    ~CWin32Window() override;

    void SetActive(bool active) override;
    // Opens the window (centred and clamped to the screen, or borderless over the screen at 0, 0 in its own
    // display mode) and makes its context current. In a window the colour depth is the desktop's. Raises
    // COGLException when there is no display, visual or context; a second Create destroys the first window.
    void Create(const std::string& title, unsigned int width, unsigned int height, unsigned int colourDepth,
                bool fullScreen) override;
    // Releases the context and the window, restores the display mode after full screen; the target is inactive.
    void Destroy() override;
    // Records the size; the window itself is not touched.
    void Resize(unsigned int width, unsigned int height) override;
    // Does nothing.
    void Reposition(int left, int top) override;
    bool IsClosed() const override;
    // Presents the back buffer; the flag is ignored. Nothing once the X window is gone.
    void SwapBuffers(bool flag) override;
    // Reads the back buffer.
    void CopyToImage(CImage& Image) override;
    // Reads the size of the window's inside into the target.
    virtual void WindowMovedOrResized();

private:
    static void WindowProc(X11::CX11Window& window, const X11::TMessageInfo& message);
    void HandleMessage(const X11::TMessageInfo& message);
    void HandleKey(X11::TKey key);
    void OpenDisplay();
    // Sets m_Left and m_Top for the size in m_Width, m_Height.
    void Place(const X11::TScreenInfo& screen, bool fullScreen, X11::TPlacement& placement);
    void CreateContext();
    // The close request: the X window goes now, the rest with Destroy.
    void CloseWindow();

    // In place of the window, device context and rendering context handles.
    X11::CX11Window m_Window;
    bool m_Ready;
    bool m_Closed;
    std::unique_ptr<IEventSource> m_pEventSource;
};

} // namespace Orna
