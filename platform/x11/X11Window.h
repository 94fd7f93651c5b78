// CX11Window: a top-level X window on its own display connection, with the GLX visual and OpenGL context that
// draw into it, and the messages its events become.
//
// Its owner gives it a window procedure and a creation parameter. Create sends MSG_CREATE with that parameter
// before it returns; Show maps the window. DispatchPendingEvents, which never waits, turns the events already
// received into messages for the procedure:
//   MapNotify, ConfigureNotify      -> MSG_SIZE (Minimised while the window is not mapped)
//   UnmapNotify (iconified, hidden) -> MSG_SIZE, Minimised
//   FocusIn, FocusOut               -> MSG_ACTIVATE
//   Expose                          -> MSG_PAINT, once per series
//   the window manager's WM_DELETE_WINDOW request -> MSG_CLOSE
//   KeyPress                        -> MSG_KEYDOWN, then one MSG_CHAR per byte the key types (Escape types 27)
// The procedure may destroy the X window from inside a message (DestroyWindow); the window's later events are
// then dropped. While the connection is open, X errors are reported one line each instead of ending the process
// (X11ErrorHandler.h). The class knows nothing of the engine, and its header brings in no X header.
#pragma once

#include "X11ErrorHandler.h"

#include <memory>
#include <string>

namespace Orna::X11 {

enum TMessage
{
    MSG_CREATE,
    MSG_SIZE,
    MSG_ACTIVATE,
    MSG_PAINT,
    MSG_CLOSE,
    MSG_KEYDOWN,
    MSG_CHAR
};

enum TKey
{
    KEY_OTHER,
    KEY_ESCAPE,
    KEY_F1,
    KEY_F2
};

struct TMessageInfo
{
    TMessage Message;
    void* CreationParameter = nullptr; // MSG_CREATE
    bool Minimised = false;            // MSG_SIZE
    bool Active = false;               // MSG_ACTIVATE
    TKey Key = KEY_OTHER;              // MSG_KEYDOWN
    char Character = 0;                // MSG_CHAR
};

class CX11Window;
using TWindowProc = void (*)(CX11Window& window, const TMessageInfo& message);

struct TScreenInfo
{
    unsigned int Width;
    unsigned int Height;
    unsigned int Depth; // bits per pixel of the desktop
};

// Where the window goes: the outer size is the client size, as the window manager adds its frame outside.
struct TPlacement
{
    int Left;
    int Top;
    unsigned int Width;
    unsigned int Height;
    bool FullScreen; // borderless, above the others, covering the screen
};

class CX11Window
{
public:
    CX11Window();
    // Close().
    ~CX11Window();
    CX11Window(const CX11Window&) = delete;
    CX11Window& operator=(const CX11Window&) = delete;

    // Opens the connection to the display that DISPLAY names, after closing an earlier one; false when it cannot.
    // X errors on it go to `report`.
    bool OpenDisplay(TWarningReport report);
    // The default screen of the open connection.
    TScreenInfo GetScreen() const;

    // Picks the double-buffered RGBA visual closest to `colourBits` with a 32-bit depth buffer, else a 24-bit one,
    // and an 8-bit stencil buffer; false when the server has none.
    bool ChooseVisual(unsigned int colourBits);
    // Creates the window with the chosen visual and sends MSG_CREATE; an earlier window is destroyed first. The
    // window never gets smaller than 100 x 100.
    void Create(const std::string& title, const TPlacement& placement, TWindowProc procedure, void* creationParameter);
    // Maps the window, waits until it is mapped and gives it the keyboard focus.
    void Show();
    // The size of the window's inside, 0 x 0 without a window.
    void GetClientSize(unsigned int& width, unsigned int& height) const;

    // Switches the screen to width x height (CX11DisplayMode); false when the server offers no such size.
    bool SwitchDisplayMode(unsigned int width, unsigned int height);
    void RestoreDisplayMode();

    // An OpenGL context on the chosen visual (direct rendering when the server allows it); false on failure.
    bool CreateContext();
    // Makes the context current on the window; false on failure.
    bool MakeCurrent();
    // Presents the back buffer; nothing without a window or a context.
    void SwapBuffers();
    // Makes no context current and deletes the context.
    void DeleteContext();
    // Destroys the X window; a context current on it is made not current first, and stays.
    void DestroyWindow();
    // Context, window, display mode, visual and connection, in that order.
    void Close();

    bool HasWindow() const;
    bool HasContext() const;

    // Turns every event already received into messages; never waits.
    void DispatchPendingEvents();

    // The owner's pointer, kept with the window (the procedure stores its creation parameter here).
    void SetUserData(void* data);
    void* GetUserData() const;

    // The address of an OpenGL entry point, null when the library has none.
    static void* GetProcAddress(const char* name);

private:
    struct TState;

    std::unique_ptr<TState> m_pState;
};

} // namespace Orna::X11
