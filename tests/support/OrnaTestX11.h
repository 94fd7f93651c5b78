// What a user and a window manager do to the windows of an X display, for the display tests that need an X
// server (they run on a virtual display of their own, scripts/with-xvfb.sh).
//
// The helpers find a window by its title and talk to the server over a connection of their own; they return once
// the events are on their way to the window, so the window sees them at the next pump of its messages. Each throws
// std::runtime_error when there is no display or no such window or key.
#pragma once

#include <string>

namespace Orna::Tests {

// XTest key presses and releases, as from the keyboard, to the window that has the focus. A key is named as X
// names its symbol ("Escape", "F1", "a").
void PressKey(const std::string& keyName);
// Types the text's characters (letters, digits, spaces, punctuation of the keyboard's map).
void TypeText(const std::string& text);
// What a window manager sends when the user closes the window of that title.
void SendCloseRequest(const std::string& windowTitle);
// What a window manager does when it iconifies the window, and when it brings it back: unmaps and maps it.
void MinimiseWindow(const std::string& windowTitle);
void RestoreWindow(const std::string& windowTitle);
// Whether a window of that title exists on the display.
bool WindowExists(const std::string& windowTitle);

struct TScreen
{
    unsigned int Width;
    unsigned int Height;
    unsigned int Depth; // bits per pixel of the desktop
};

// The display's default screen.
TScreen QueryScreen();

// Every render window on X has a display connection of its own, and the GL driver is unloaded when the last
// connection that used it closes; the driver's remaining allocations could then no longer be told apart from
// leaks of the code under test. When a display can be opened, this keeps a connection that used GL open until
// the program ends; without one it does nothing.
void KeepX11DriverLoaded();

} // namespace Orna::Tests
