// CX11Window: the X11 window layer. A top-level X window on its own display connection, with the GLX visual and
// OpenGL context that draw into it; an IWindow (WindowLayer.h), whose calls and ownership it follows.
//
// DispatchPendingEvents turns the events already received into messages:
//   MapNotify, ConfigureNotify      -> MSG_SIZE (Minimised while the window is not mapped)
//   UnmapNotify (iconified, hidden) -> MSG_SIZE, Minimised
//   FocusIn, FocusOut               -> MSG_ACTIVATE
//   Expose                          -> MSG_PAINT, once per series
//   the window manager's WM_DELETE_WINDOW request -> MSG_CLOSE
//   KeyPress                        -> MSG_KEYDOWN, then one MSG_CHAR per byte the key types
// The display is the one DISPLAY names. While the connection is open, X errors are reported one line each instead
// of ending the process (X11ErrorHandler.h). The header brings in no X header.
#pragma once

#include "X11ErrorHandler.h"

#include <WindowLayers.h>

#include <memory>
#include <string>

namespace Orna::X11 {

// "X11": the layer of displays DISPLAY can open.
extern const WindowLayer::TLayer LAYER;

class CX11Window : public WindowLayer::IWindow
{
public:
    CX11Window();
    // Close().
    ~CX11Window() override;
    CX11Window(const CX11Window&) = delete;
    CX11Window& operator=(const CX11Window&) = delete;

    const char* GetName() const override;
    const std::string& GetFailure() const override;

    bool OpenDisplay(WindowLayer::TWarningReport report) override;
    // The default screen of the open connection.
    WindowLayer::TScreenInfo GetScreen() const override;
    bool ChooseVisual(unsigned int colourBits) override;
    bool Create(const std::string& title, const WindowLayer::TPlacement& placement, WindowLayer::TWindowProc procedure,
                void* owner) override;
    // Maps the window, waits until it is mapped and gives it the keyboard focus.
    void Show() override;
    void GetClientSize(unsigned int& width, unsigned int& height) const override;

    // Through RandR, to a size the server offers (CX11DisplayMode).
    bool SwitchDisplayMode(unsigned int width, unsigned int height) override;
    void RestoreDisplayMode() override;

    // Direct rendering when the server allows it.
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

} // namespace Orna::X11
