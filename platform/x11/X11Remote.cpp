#include "X11Remote.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Orna::X11 {

namespace {

bool HasTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool found = title == name;
    XFree(name);
    return found;
}

void SendKey(Display* display, KeyCode code, bool pressed)
{
    XTestFakeKeyEvent(display, code, pressed ? True : False, CurrentTime);
}

} // namespace

Window FindWindow(Display* display, Window window, const std::string& title)
{
    if (HasTitle(display, window, title))
        return window;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i)
        found = FindWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

Window FindWindow(Display* display, const std::string& title)
{
    return FindWindow(display, DefaultRootWindow(display), title);
}

bool PressKey(Display* display, KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return false;
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted)
        SendKey(display, shift, true);
    SendKey(display, code, true);
    SendKey(display, code, false);
    if (shifted)
        SendKey(display, shift, false);
    return true;
}

bool TypeText(Display* display, const std::string& text)
{
    for (unsigned char character : text)
    {
        if (!PressKey(display, character == ' ' ? XK_space : static_cast<KeySym>(character)))
            return false;
    }
    return true;
}

} // namespace Orna::X11
