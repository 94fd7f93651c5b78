/*
 * Finds windows by walking the window tree, fakes key presses with XTest and copies screen pixels,
 * all on a connection the caller owns. A typical path is FindWindow, then FindScreenArea for its
 * rectangle, then ReadScreen on that rectangle. TypeText sends its characters one by one through
 * PressKey.
 */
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
    // The server allocates nothing for a childless window, so children may stay null; otherwise
    // the list must be freed here at each level of the recursion.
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
    // Level 0 is what the key types without Shift. On a US keyboard the key for XK_A has "a"
    // there, which differs, so Shift is held; for XK_a it matches and Shift stays up.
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
        // Latin-1 characters have key symbols equal to their codes, so "A" becomes 0x41 directly.
        // The loop variable is unsigned to keep bytes above 127 from turning negative.
        if (!PressKey(display, character == ' ' ? XK_space : static_cast<KeySym>(character)))
            return false;
    }
    return true;
}

bool FindScreenArea(Display* display, Window window, TScreenArea& area)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    Window child = None;
    int left = 0, top = 0;
    // A window's own position is relative to its parent, which may be a window manager's frame, so
    // its top left corner is translated to the root window instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    area = {left, top, static_cast<unsigned int>(attributes.width), static_cast<unsigned int>(attributes.height)};
    return true;
}

bool ReadScreen(Display* display, const TScreenArea& area, std::vector<unsigned char>& pixels)
{
    // The area must lie within the root window; otherwise the server answers with a protocol
    // error.
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.Left, area.Top, area.Width, area.Height,
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    pixels.clear();
    pixels.reserve(static_cast<std::size_t>(area.Width) * area.Height * 4);
    for (int y = 0; y < static_cast<int>(area.Height); ++y)
    {
        for (int x = 0; x < static_cast<int>(area.Width); ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Lowest byte first: the pixel 0x112233 is stored as 0x33, 0x22, 0x11, 255.
            pixels.insert(pixels.end(), {static_cast<unsigned char>(pixel), static_cast<unsigned char>(pixel >> 8),
                                         static_cast<unsigned char>(pixel >> 16), 255});
        }
    }
    XDestroyImage(image);
    return true;
}

} // namespace Orna::X11
