// The driver's commands on an X display: what a user does to a sample's window there. Each writes what went wrong
// to the standard error and returns the driver's exit status (0 done, 1 failed).
#pragma once

#include <string>

// Xlib's Display; its header stays out of this one, whose users include the engine's headers (Xlib defines
// macros such as CurrentTime that clash with their names).
struct _XDisplay;

namespace Orna {

class CImage;

namespace Driver {

// Waits at most `seconds` until a window of that title is shown.
int Wait(_XDisplay* display, const std::string& title, double seconds);
// The screen where the window of that title is (the whole screen for an empty title); false, with the reason on
// the standard error, when there is no such window or the screen cannot be read.
bool ReadScreen(_XDisplay* display, const std::string& title, CImage& image);
// Saves the screen where the window of that title is (the whole screen for an empty title) as a picture.
int Screenshot(_XDisplay* display, const std::string& file, const std::string& title);
// Presses and releases the key X names so ("Escape", "F1").
int Key(_XDisplay* display, const std::string& name);
// Types the text's characters, then Return.
int Type(_XDisplay* display, const std::string& text);

} // namespace Driver
} // namespace Orna
