// CSignalWatch: what a headless program is asked from outside. With no window manager and no keyboard, the
// requests come as signals: SIGTERM and SIGINT ask it to end, SIGUSR1 asks for a picture of its next frame.
//
// While at least one watch exists the layer's handlers are installed for the signals that are not ignored; they
// only count what arrived. Each watch sees every signal that came since it last looked, on the thread that looks.
// The first SIGTERM or SIGINT puts the previous actions of both back, so that a second one ends the process as it
// would have without the layer; when the last watch goes, every previous action comes back.
#pragma once

namespace Orna::EGL {

class CSignalWatch
{
public:
    CSignalWatch();
    ~CSignalWatch();
    CSignalWatch(const CSignalWatch&) = delete;
    CSignalWatch& operator=(const CSignalWatch&) = delete;

    // Whether SIGTERM or SIGINT came since the last call.
    bool TakeCloseRequest();
    // Whether SIGUSR1 came since the last call.
    bool TakePictureRequest();

private:
    unsigned long m_SeenCloseRequests;
    unsigned long m_SeenPictureRequests;
};

} // namespace Orna::EGL
