/*
 * Changes the screen size by the index RandR gives each offered size, and remembers the earlier
 * index and rotation for the way back. Switch records them only after the server has accepted the
 * change. A non-null m_pDisplay marks a switch that is still to be undone, so Restore can be
 * called at any time before the connection closes.
 */
#include "X11DisplayMode.h"

#include <X11/extensions/Xrandr.h>

namespace Orna::X11 {

namespace {

// The index of the offered size width x height, or -1.
int FindSize(XRRScreenConfiguration* configuration, unsigned int width, unsigned int height)
{
    int count = 0;
    const XRRScreenSize* sizes = XRRConfigSizes(configuration, &count);
    for (int i = 0; i < count; ++i)
    {
        if (static_cast<unsigned int>(sizes[i].width) == width && static_cast<unsigned int>(sizes[i].height) == height)
            return i;
    }
    return -1;
}

bool SetSize(Display* display, Window root, int size, Rotation rotation)
{
    // Fetched anew for each change, because the server refuses a request based on an outdated
    // configuration.
    XRRScreenConfiguration* configuration = XRRGetScreenInfo(display, root);
    if (!configuration)
        return false;
    const Status status = XRRSetScreenConfig(display, configuration, root, size, rotation, CurrentTime);
    XRRFreeScreenConfigInfo(configuration);
    return status == RRSetConfigSuccess;
}

} // namespace

bool CX11DisplayMode::Switch(Display* display, Window root, unsigned int width, unsigned int height)
{
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
        return false;
    XRRScreenConfiguration* configuration = XRRGetScreenInfo(display, root);
    if (!configuration)
        return false;
    Rotation rotation = 0;
    const int original = XRRConfigCurrentConfiguration(configuration, &rotation);
    const int wanted = FindSize(configuration, width, height);
    // The size list belongs to the configuration, so the search comes before this call and only
    // the index is kept.
    XRRFreeScreenConfigInfo(configuration);
    if (wanted < 0 || !SetSize(display, root, wanted, rotation))
        return false;

    m_pDisplay = display;
    m_Root = root;
    m_OriginalSize = original;
    m_OriginalRotation = rotation;
    return true;
}

void CX11DisplayMode::Restore()
{
    if (!m_pDisplay)
        return;
    SetSize(m_pDisplay, m_Root, m_OriginalSize, m_OriginalRotation);
    // Cleared whether or not the server agreed, so a later Restore cannot use a closed connection.
    m_pDisplay = nullptr;
    m_Root = None;
}

} // namespace Orna::X11
