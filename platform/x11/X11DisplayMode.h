// CX11DisplayMode: switches the size of an X screen for a full-screen window, and back.
//
// The switch goes through the RandR extension and only to a size the server offers; the colour depth of an X
// screen cannot change. Restore must run while the connection given to Switch is still open.
#pragma once

#include <X11/Xlib.h>

namespace Orna::X11 {

class CX11DisplayMode
{
public:
    CX11DisplayMode() = default;
    CX11DisplayMode(const CX11DisplayMode&) = delete;
    CX11DisplayMode& operator=(const CX11DisplayMode&) = delete;

    // Gives the screen of `root` the size width x height; false when the server has no such size or refuses.
    bool Switch(Display* display, Window root, unsigned int width, unsigned int height);
    // Puts back the size in use before the last successful Switch; nothing after none.
    void Restore();

private:
    Display* m_pDisplay = nullptr;
    Window m_Root = None;
    int m_OriginalSize = 0;
    unsigned short m_OriginalRotation = 0;
};

} // namespace Orna::X11
