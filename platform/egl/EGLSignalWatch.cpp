/*
 * Two process-wide counters carry the signals from the handlers, which raise them, to the watches,
 * which compare them with the counts they last saw. The first watch installs the handlers and the
 * last one restores the saved actions. Taking a request changes only the asking watch, so the
 * others still see the same signal.
 */
#include "EGLSignalWatch.h"

#include <csignal>

namespace Orna::EGL {

namespace {

const int CLOSE_SIGNALS[] = {SIGTERM, SIGINT};
const int PICTURE_SIGNAL = SIGUSR1;

// A handler can interrupt the program at any point, so the counters have the type C++ lets it
// write.
volatile std::sig_atomic_t ms_CloseRequests = 0;
volatile std::sig_atomic_t ms_PictureRequests = 0;

int ms_Watches = 0;
struct sigaction ms_PreviousClose[2];
struct sigaction ms_PreviousPicture;

void RestoreCloseActions()
{
    for (int i = 0; i < 2; ++i)
        sigaction(CLOSE_SIGNALS[i], &ms_PreviousClose[i], nullptr);
}

// Runs in the signal's context: only counts, and restores actions with the async-signal-safe sigaction.
void CountCloseRequest(int)
{
    ms_CloseRequests = ms_CloseRequests + 1;
    RestoreCloseActions();
}

void CountPictureRequest(int)
{
    ms_PictureRequests = ms_PictureRequests + 1;
}

// Installs `handler` for `signal` unless the program ignores the signal; `previous` receives the action in place.
void Install(int signal, void (*handler)(int), struct sigaction& previous)
{
    sigaction(signal, nullptr, &previous);
    // `previous` is already filled, so a later restore puts the same ignoring action back.
    if (previous.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

// Starting at the current counts hides signals older than the watch.
CSignalWatch::CSignalWatch() : m_SeenCloseRequests(ms_CloseRequests), m_SeenPictureRequests(ms_PictureRequests)
{
    if (ms_Watches++ > 0)
        return;
    for (int i = 0; i < 2; ++i)
        Install(CLOSE_SIGNALS[i], &CountCloseRequest, ms_PreviousClose[i]);
    Install(PICTURE_SIGNAL, &CountPictureRequest, ms_PreviousPicture);
}

CSignalWatch::~CSignalWatch()
{
    if (--ms_Watches > 0)
        return;
    RestoreCloseActions();
    sigaction(PICTURE_SIGNAL, &ms_PreviousPicture, nullptr);
}

bool CSignalWatch::TakeCloseRequest()
{
    const unsigned long count = static_cast<unsigned long>(ms_CloseRequests);
    const bool requested = count != m_SeenCloseRequests;
    m_SeenCloseRequests = count;
    return requested;
}

bool CSignalWatch::TakePictureRequest()
{
    // Several signals between two calls make one request: seen 1 and count 3 give true, then
    // false.
    const unsigned long count = static_cast<unsigned long>(ms_PictureRequests);
    const bool requested = count != m_SeenPictureRequests;
    m_SeenPictureRequests = count;
    return requested;
}

} // namespace Orna::EGL
