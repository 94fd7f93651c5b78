// IWindow: the window layer of the OpenGL plug-in, as the plug-in sees every windowing system. One object is one
// top-level window (or off-screen surface) with the OpenGL context that draws into it, on its own connection to
// the windowing system, and the messages its events become.
//
// Who owns what: the plug-in's render window creates its layer object through WindowLayers.h and owns it; the
// layer owns its connection, window, surface and context, and releases them in Close and in its destructor.
// Nothing the layer hands out outlives it. The layer knows nothing of the engine.
//
// Which thread: every call, and every message the layer sends, runs on the thread of the root's frame loop; the
// context is made current on that thread. No call blocks for long, and DispatchPendingEvents never waits.
//
// The calls in the order the render window makes them: OpenDisplay, GetScreen, ChooseVisual, Create (which sends
// MSG_CREATE), SwitchDisplayMode for full screen, Show, CreateContext, MakeCurrent; then, each frame,
// DispatchPendingEvents and SwapBuffers; at the end Close. A call that answers false has done nothing that needs
// undoing, and GetFailure says which call of the windowing system failed and why.
//
// Messages, sent to the owner's procedure from Create and from DispatchPendingEvents:
//   MSG_CREATE    the window exists (sent by Create)
//   MSG_SIZE      shown, moved or resized; Minimised when it can no longer be seen
//   MSG_ACTIVATE  it gained (Active) or lost the keyboard focus
//   MSG_PAINT     part of it must be drawn again
//   MSG_CLOSE     the user or the system asks to close it
//   MSG_KEYDOWN   a key went down, then one MSG_CHAR per byte the key types (Escape types 27)
//   MSG_PICTURE   someone outside the program asks for a picture of the next frame
// A layer sends only the messages its windowing system has. The procedure may call DestroyWindow from inside a
// message; the window's later events are then dropped.
#pragma once

#include <string>

namespace Orna::WindowLayer {

enum TMessage
{
    MSG_CREATE,
    MSG_SIZE,
    MSG_ACTIVATE,
    MSG_PAINT,
    MSG_CLOSE,
    MSG_KEYDOWN,
    MSG_CHAR,
    MSG_PICTURE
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
    bool Minimised = false; // MSG_SIZE
    bool Active = false;    // MSG_ACTIVATE
    TKey Key = KEY_OTHER;   // MSG_KEYDOWN
    char Character = 0;     // MSG_CHAR
};

// Receives every message of the window, with the owner given to Create.
using TWindowProc = void (*)(void* owner, const TMessageInfo& message);

// Receives one line per warning of the windowing system (an X protocol error); the text is only valid during
// the call.
using TWarningReport = void (*)(const char* text);

struct TScreenInfo
{
    unsigned int Width;
    unsigned int Height;
    unsigned int Depth; // bits per pixel of the desktop
};

// Where the window goes. The size is the size of the window's inside; a window manager adds its frame outside.
struct TPlacement
{
    int Left;
    int Top;
    unsigned int Width;
    unsigned int Height;
    bool FullScreen; // borderless, above the others, covering the screen
};

// Neither side of a window is smaller than this.
constexpr unsigned int MINIMUM_SIZE = 100;

class IWindow
{
public:
    virtual ~IWindow() = default;

    // The layer's name, the value of the "Display" option that picks it ("X11").
    virtual const char* GetName() const = 0;
    // What the last call that answered false could not do: the call of the windowing system that failed, and its
    // reason when the system gives one ("eglInitialize failed: EGL_NOT_INITIALIZED").
    virtual const std::string& GetFailure() const = 0;

    // Connects to the windowing system, after closing an earlier connection; its warnings go to `report`.
    virtual bool OpenDisplay(TWarningReport report) = 0;
    // The screen windows are placed on.
    virtual TScreenInfo GetScreen() const = 0;
    // Picks the double-buffered RGBA pixel format closest to `colourBits` with a 32-bit depth buffer, else a
    // 24-bit one, and an 8-bit stencil buffer.
    virtual bool ChooseVisual(unsigned int colourBits) = 0;
    // Creates the window with the chosen format, at least MINIMUM_SIZE on each side, and sends MSG_CREATE; an
    // earlier window is destroyed first. Every message goes to procedure(owner, message).
    virtual bool Create(const std::string& title, const TPlacement& placement, TWindowProc procedure, void* owner) = 0;
    // Makes the window visible and gives it the keyboard focus, where the system has them.
    virtual void Show() = 0;
    // The size of the window's inside, 0 x 0 without a window.
    virtual void GetClientSize(unsigned int& width, unsigned int& height) const = 0;

    // Switches the screen to width x height for a full-screen window; false when the system offers no such size.
    virtual bool SwitchDisplayMode(unsigned int width, unsigned int height) = 0;
    // Puts back the screen's size from before the switch; nothing without one.
    virtual void RestoreDisplayMode() = 0;

    // An OpenGL context (the compatibility profile) on the chosen format.
    virtual bool CreateContext() = 0;
    // Makes the context current on the window, on the calling thread.
    virtual bool MakeCurrent() = 0;
    // Presents the back buffer; nothing without a window or a context.
    virtual void SwapBuffers() = 0;
    // Makes no context current and deletes the context.
    virtual void DeleteContext() = 0;
    // Destroys the window; a context current on it is made not current first, and stays.
    virtual void DestroyWindow() = 0;
    // Context, window, display mode and connection, in that order.
    virtual void Close() = 0;

    virtual bool HasWindow() const = 0;
    virtual bool HasContext() const = 0;

    // Turns every event already received into messages; never waits.
    virtual void DispatchPendingEvents() = 0;

    // The address of an OpenGL entry point for the layer's contexts, null when the library has none.
    virtual void* GetProcAddress(const char* name) const = 0;
};

} // namespace Orna::WindowLayer
