// Driving the windows of an X display from outside the program that owns them, as a user does: finding a window
// by its title, pressing keys through the XTest extension and reading what the screen shows. The keys go to the
// window that has the keyboard focus. The sample driver and the display tests use these; the window layer does not.
//
// Every function works on the caller's connection. Those that send keys return once their requests are written to
// it, and XSync on the connection waits until the server has handled them; those that read wait for the answer.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace Orna::X11 {

// The window of that title at or below `window`, depth first; None when there is none.
Window FindWindow(Display* display, Window window, const std::string& title);
// The window of that title anywhere on the default screen; None when there is none.
Window FindWindow(Display* display, const std::string& title);

// Presses and releases the key of `symbol`, holding Shift when the keyboard map puts the symbol on a shifted
// level; false, with nothing sent, when the map has no key for it.
bool PressKey(Display* display, KeySym symbol);
// Presses the keys that type the text's characters (letters, digits, space and the punctuation of the map); false
// at the first character the map has no key for, with the characters before it sent.
bool TypeText(Display* display, const std::string& text);

// A rectangle of the screen, in the coordinates of the root window.
struct TScreenArea
{
    int Left;
    int Top;
    unsigned int Width;
    unsigned int Height;
};

// Where the window is on the screen; false when the server gives no attributes for it.
bool FindScreenArea(Display* display, Window window, TScreenArea& area);
// What the screen shows in the area, whichever windows it belongs to, on a 24-bit true-colour screen: four bytes a
// pixel, blue, green, red and 255, row by row from the top. False, with `pixels` left as it was, when the server
// cannot read the area.
bool ReadScreen(Display* display, const TScreenArea& area, std::vector<unsigned char>& pixels);

} // namespace Orna::X11
