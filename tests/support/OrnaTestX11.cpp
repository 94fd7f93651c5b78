/*
 * Plays the user and the window manager over short-lived X connections. The helpers that act on a
 * window or the keyboard open the display, send their requests and finish with Deliver; the two
 * queries only open and ask. TDisplay closes the connection on the way out, also when a helper
 * throws.
 */
#include "OrnaTestX11.h"

#include <X11Remote.h>

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace Orna::Tests {

namespace {

// How long the helpers leave the server to pass their events on to the window's connection.
const auto DELIVERY_TIME = std::chrono::milliseconds(50);

using TDisplay = std::unique_ptr<Display, int (*)(Display*)>;

// A null name makes Xlib take the display from the DISPLAY environment variable.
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
    // XSync covers this connection only. The events it causes travel to the window's client over
    // another one, hence the pause.
    XSync(display, False);
    std::this_thread::sleep_for(DELIVERY_TIME);
}

Window RequireWindow(Display* display, const std::string& title)
{
    const Window window = X11::FindWindow(display, title);
    if (window == None)
        throw std::runtime_error("no window titled '" + title + "'");
    return window;
}

} // namespace

void PressKey(const std::string& keyName)
{
    TDisplay display = OpenTestDisplay();
    const KeySym symbol = XStringToKeysym(keyName.c_str());
    if (symbol == NoSymbol)
        throw std::runtime_error("no key symbol named " + keyName);
    if (!X11::PressKey(display.get(), symbol))
        throw std::runtime_error("the keyboard map has no key for " + keyName);
    Deliver(display.get());
}

void TypeText(const std::string& text)
{
    TDisplay display = OpenTestDisplay();
    if (!X11::TypeText(display.get(), text))
        throw std::runtime_error("the keyboard map cannot type \"" + text + "\"");
    Deliver(display.get());
}

void SendCloseRequest(const std::string& windowTitle)
{
    TDisplay display = OpenTestDisplay();
    XEvent event = {};
    // A close request is a client message of type WM_PROTOCOLS whose first value is the
    // WM_DELETE_WINDOW atom. Format 32 makes data.l the part of the union that is read.
    event.xclient.type = ClientMessage;
    event.xclient.window = RequireWindow(display.get(), windowTitle);
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever events that client selected.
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
    return X11::FindWindow(display.get(), windowTitle) != None;
}

TScreen QueryScreen()
{
    TDisplay display = OpenTestDisplay();
    const int screen = DefaultScreen(display.get());
    return {static_cast<unsigned int>(DisplayWidth(display.get(), screen)),
            static_cast<unsigned int>(DisplayHeight(display.get(), screen)),
            static_cast<unsigned int>(DefaultDepth(display.get(), screen))};
}

void KeepX11DriverLoaded()
{
    // The static is initialised by the first call, so later calls open no further connection.
    static Display* const display = [] {
        Display* opened = XOpenDisplay(nullptr);
        // Asking GLX for a visual makes this connection use GL; opening it alone would not. The
        // visual itself is not needed and is freed at once.
        int attributes[] = {GLX_RGBA, None};
        if (XVisualInfo* visual = opened ? glXChooseVisual(opened, DefaultScreen(opened), attributes) : nullptr)
            XFree(visual);
        return opened;
    }();
    static_cast<void>(display);
}

} // namespace Orna::Tests
