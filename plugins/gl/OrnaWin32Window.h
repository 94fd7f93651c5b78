// CWin32Window: the OpenGL plug-in's render window, drawn through a window layer (platform/window/WindowLayer.h):
// an X window with its GLX context, or a headless EGL surface, as the "Display" option chose.
//
// The render system creates it in CreateRenderWindow with the layer's window object, which it then owns, attaches
// it as the main window and deletes it at Shutdown. While it exists the layer is a source of the root's message
// pump, whose events reach the window procedure as messages: they set the active and close flags, resize the
// target and hand keys to the console (F1 shows it, F2 hides it, every typed character goes to it). Escape and a
// close request close the window; the close request also destroys the layer's window at once, and nothing is
// drawn or presented after that. A request for a picture saves the next frame, before it is presented, as
// "<window name>.png" in the working directory.
#pragma once

#include <Orna/OrnaRenderWindow.h>

#include <WindowLayer.h>

#include <memory>
#include <string>

namespace Orna {

class IEventSource;

class CWin32Window : public IRenderWindow
{
public:
    // Inactive, not ready, not closed, no window; draws through `layer`.
    explicit CWin32Window(std::unique_ptr<WindowLayer::IWindow> layer);
    // Destroy(), then the target's destruction (the application's OnShutdown).
    ~CWin32Window() override;

    void SetActive(bool active) override;
    // Opens the window (centred and clamped to the screen, or borderless over the screen at 0, 0 in its own
    // display mode) and makes its context current. In a window the colour depth is the desktop's. Raises
    // COGLException naming the layer and its call that failed (no display, visual, window or context); a second
    // Create destroys the first window.
    void Create(const std::string& title, unsigned int width, unsigned int height, unsigned int colourDepth,
                bool fullScreen) override;
    // Releases the context and the window, restores the display mode after full screen; the target is inactive.
    void Destroy() override;
    // Records the size; the window itself is not touched.
    void Resize(unsigned int width, unsigned int height) override;
    // Does nothing.
    void Reposition(int left, int top) override;
    bool IsClosed() const override;
    // Presents the back buffer; the flag is ignored. Nothing once the layer's window is gone.
    void SwapBuffers(bool flag) override;
    // Reads the back buffer.
    void CopyToImage(CImage& Image) override;
    // Reads the size of the window's inside into the target.
    virtual void WindowMovedOrResized();

    // The name of the window layer, "X11" or "Headless".
    const char* GetLayerName() const;
    // An OpenGL entry point of the window's context, null when there is none.
    void* GetProcAddress(const char* name) const;

private:
    static void WindowProc(void* owner, const WindowLayer::TMessageInfo& message);
    void HandleMessage(const WindowLayer::TMessageInfo& message);
    void HandleKey(WindowLayer::TKey key);
    void OpenDisplay();
    // Sets m_Left and m_Top for the size in m_Width, m_Height.
    void Place(const WindowLayer::TScreenInfo& screen, bool fullScreen, WindowLayer::TPlacement& placement);
    void CreateContext();
    // Raises COGLException with the layer's name and its failure.
    [[noreturn]] void RaiseLayerFailure();
    // The close request: the layer's window goes now, the rest with Destroy.
    void CloseWindow();
    void SavePicture();

    // In place of the window, device context and rendering context handles.
    std::unique_ptr<WindowLayer::IWindow> m_pWindow;
    bool m_Ready;
    bool m_Closed;
    bool m_PictureRequested;
    std::unique_ptr<IEventSource> m_pEventSource;
};

} // namespace Orna
