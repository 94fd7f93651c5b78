/*
 * Runs one X11 window with a GLX context and turns its X events into messages for the owner's
 * procedure. All state sits in TState: OpenDisplay fills in the connection, ChooseVisual the
 * format that both Create and CreateContext need, and MakeCurrent joins window and context.
 * DispatchPendingEvents reads the queue and passes the window's events to Translate, which calls
 * the owner through Send. The owner may destroy the window or close the connection during such a
 * call, so the loops test the handles again on each turn.
 */
#include "X11Window.h"
#include "X11DisplayMode.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Orna::X11 {

using namespace WindowLayer;

namespace {

// How long Show waits for the window manager or the server to map the window.
const int MAP_WAIT_MILLISECONDS = 5000;

// Carries the wanted window into the XCheckIfEvent callback and the answer back out.
struct TMapSearch
{
    Window Target;
    bool Found;
};

// Marks a MapNotify of the target window as queued and never takes an event out of the queue.
Bool NoteMapNotify(Display*, XEvent* event, XPointer argument)
{
    TMapSearch* search = reinterpret_cast<TMapSearch*>(argument);
    if (event->type == MapNotify && event->xmap.window == search->Target)
        search->Found = true;
    // False makes XCheckIfEvent look through the whole queue and remove nothing. The MapNotify
    // must stay there, because DispatchPendingEvents still needs it to set Mapped and to send
    // MSG_SIZE.
    return False;
}

// Keys without a case here still send MSG_KEYDOWN, as KEY_OTHER; what they type follows in
// MSG_CHAR.
TKey KeyOf(KeySym symbol)
{
    switch (symbol)
    {
    case XK_Escape:
        return KEY_ESCAPE;
    case XK_F1:
        return KEY_F1;
    case XK_F2:
        return KEY_F2;
    default:
        return KEY_OTHER;
    }
}

// Focus moves caused by keyboard grabs or between the window and its pointer are not activations.
bool IsActivation(const XFocusChangeEvent& event)
{
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab)
        return false;
    return event.detail != NotifyInferior && event.detail != NotifyPointer;
}

bool CanOpenDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

std::unique_ptr<IWindow> CreateWindow()
{
    return std::make_unique<CX11Window>();
}

} // namespace

const TLayer LAYER = {"X11", &CanOpenDisplay, &CreateWindow};

// Everything the window holds from Xlib and GLX. A null or None handle means the resource is not
// held; the release functions test for that and reset the handle, so they can be called repeatedly
// and in a half-built state.
struct CX11Window::TState
{
    void SetWindowManagerHints(const std::string& title, const TPlacement& placement);
    void WaitUntilMapped();
    void Translate(const XEvent& event);
    void TranslateKey(XKeyEvent event);
    void Send(const TMessageInfo& message);
    bool Fail(const std::string& failure);

    Display* pDisplay = nullptr;
    XVisualInfo* pVisual = nullptr;
    Colormap WindowColormap = None;
    Window XWindow = None;
    GLXContext Context = nullptr;
    Atom Protocols = None;
    Atom DeleteWindow = None;
    // Follows MapNotify and UnmapNotify as they are dispatched, so it can lag behind the server's
    // own state.
    bool Mapped = false;
    TWindowProc Procedure = nullptr;
    // Passed back unchanged with every message; not owned.
    void* pOwner = nullptr;
    CX11DisplayMode DisplayMode;
    std::string Failure;
};

CX11Window::CX11Window() : m_pState(new TState)
{
}

CX11Window::~CX11Window()
{
    Close();
}

const char* CX11Window::GetName() const
{
    return LAYER.Name;
}

const std::string& CX11Window::GetFailure() const
{
    return m_pState->Failure;
}

// Returns false so that a failing call can record its reason and return in one statement. A later
// success does not clear the text.
bool CX11Window::TState::Fail(const std::string& failure)
{
    Failure = failure;
    return false;
}

bool CX11Window::OpenDisplay(TWarningReport report)
{
    Close();
    TState& state = *m_pState;
    state.pDisplay = XOpenDisplay(nullptr);
    // XDisplayName(nullptr) gives the name XOpenDisplay tried, taken from the DISPLAY environment
    // variable.
    if (!state.pDisplay)
        return state.Fail(std::string("XOpenDisplay failed: no display \"") + XDisplayName(nullptr) + "\"");
    // Acquired only once the connection is open. Close returns early without a connection, so each
    // acquire is matched by one release.
    AcquireErrorHandler(report);
    state.Protocols = XInternAtom(state.pDisplay, "WM_PROTOCOLS", False);
    state.DeleteWindow = XInternAtom(state.pDisplay, "WM_DELETE_WINDOW", False);
    return true;
}

TScreenInfo CX11Window::GetScreen() const
{
    // Needs an open connection.
    Display* display = m_pState->pDisplay;
    const int screen = DefaultScreen(display);
    return {static_cast<unsigned int>(DisplayWidth(display, screen)),
            static_cast<unsigned int>(DisplayHeight(display, screen)),
            static_cast<unsigned int>(DefaultDepth(display, screen))};
}

bool CX11Window::ChooseVisual(unsigned int colourBits)
{
    TState& state = *m_pState;
    if (state.pVisual)
        XFree(state.pVisual);
    state.pVisual = nullptr;
    // The least number of bits per colour channel: 32 and 24 give 8, 16 gives 5, and 8 gives 1.
    // GLX reads these sizes as minimums, so 5 also admits a visual with 6 bits of green.
    const int channelBits = colourBits >= 24 ? 8 : colourBits >= 15 ? 5 : 1;
    for (int depthBits : {32, 24})
    {
        int attributes[] = {GLX_RGBA,      GLX_DOUBLEBUFFER, GLX_RED_SIZE,   channelBits, GLX_GREEN_SIZE,   channelBits,
                            GLX_BLUE_SIZE, channelBits,      GLX_DEPTH_SIZE, depthBits,   GLX_STENCIL_SIZE, 8,
                            None};
        state.pVisual = glXChooseVisual(state.pDisplay, DefaultScreen(state.pDisplay), attributes);
        if (state.pVisual)
            return true;
    }
    return state.Fail("glXChooseVisual failed: the server has no double-buffered RGBA visual with depth and stencil");
}

// Needs a successful ChooseVisual, since the visual decides the window's depth and colormap.
bool CX11Window::Create(const std::string& title, const TPlacement& placement, TWindowProc procedure, void* owner)
{
    DestroyWindow();
    TState& state = *m_pState;
    const Window root = RootWindow(state.pDisplay, state.pVisual->screen);
    state.WindowColormap = XCreateColormap(state.pDisplay, root, state.pVisual->visual, AllocNone);

    TPlacement size = placement;
    size.Width = std::max(placement.Width, MINIMUM_SIZE);
    size.Height = std::max(placement.Height, MINIMUM_SIZE);

    XSetWindowAttributes attributes = {};
    // The chosen visual may differ from the root window's. The colormap and border would then be
    // copied from a parent they do not match, and the server would refuse the window, so both are
    // set explicitly.
    attributes.colormap = state.WindowColormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // Selected at creation, so that no early event is missed. StructureNotifyMask brings the map,
    // unmap and configure events, on which WaitUntilMapped also relies.
    attributes.event_mask = StructureNotifyMask | ExposureMask | FocusChangeMask | KeyPressMask;
    state.XWindow = XCreateWindow(state.pDisplay, root, size.Left, size.Top, size.Width, size.Height, 0,
                                  state.pVisual->depth, InputOutput, state.pVisual->visual,
                                  CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    state.Mapped = false;
    state.Procedure = procedure;
    state.pOwner = owner;
    state.SetWindowManagerHints(title, size);
    // Sent last, when the handle, procedure and owner are all stored, so the owner can already
    // query the window while handling it.
    state.Send(TMessageInfo{MSG_CREATE});
    return true;
}

void CX11Window::Show()
{
    TState& state = *m_pState;
    XMapRaised(state.pDisplay, state.XWindow);
    state.WaitUntilMapped();
    XWindowAttributes attributes;
    // Giving the focus to a window that is not viewable is a protocol error, and the wait above
    // may have run out before the window was mapped.
    if (XGetWindowAttributes(state.pDisplay, state.XWindow, &attributes) && attributes.map_state == IsViewable)
        XSetInputFocus(state.pDisplay, state.XWindow, RevertToParent, CurrentTime);
    // Waits until the server has handled the requests; False keeps the queued events for
    // DispatchPendingEvents.
    XSync(state.pDisplay, False);
}

void CX11Window::TState::SetWindowManagerHints(const std::string& title, const TPlacement& placement)
{
    XStoreName(pDisplay, XWindow, title.c_str());
    // XClassHint wants writable strings, hence the copy. It serves as both instance and class name
    // and need only live until XSetClassHint returns.
    std::string name = title;
    XClassHint windowClass = {name.data(), name.data()};
    XSetClassHint(pDisplay, XWindow, &windowClass);

    XSizeHints hints = {};
    // The US flags tell the window manager that the user asked for this position and size, the P
    // flags that the program did.
    hints.flags = PMinSize | PPosition | USPosition | PSize | USSize;
    hints.x = placement.Left;
    hints.y = placement.Top;
    hints.width = static_cast<int>(placement.Width);
    hints.height = static_cast<int>(placement.Height);
    hints.min_width = hints.min_height = MINIMUM_SIZE;
    XSetWMNormalHints(pDisplay, XWindow, &hints);
    // With this protocol set, the window manager sends a ClientMessage when the user closes the
    // window, which Translate turns into MSG_CLOSE. Without it, the window manager may simply cut
    // the connection.
    XSetWMProtocols(pDisplay, XWindow, &DeleteWindow, 1);

    if (!placement.FullScreen)
        return;
    // No decorations (flags: the decorations field is set; decorations: none), then full screen above the others.
    const long motifHints[5] = {2, 0, 0, 0, 0};
    const Atom motif = XInternAtom(pDisplay, "_MOTIF_WM_HINTS", False);
    // Format 32 takes an array of long, even where long has 64 bits, so the element type must not
    // become a 32-bit integer.
    XChangeProperty(pDisplay, XWindow, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motifHints), 5);
    const Atom states[2] = {XInternAtom(pDisplay, "_NET_WM_STATE_FULLSCREEN", False),
                            XInternAtom(pDisplay, "_NET_WM_STATE_ABOVE", False)};
    // The window manager reads this property when the window is mapped, so it has to be written
    // before Show. On a mapped window the state is changed by a message to the root window
    // instead.
    XChangeProperty(pDisplay, XWindow, XInternAtom(pDisplay, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);
}

void CX11Window::TState::WaitUntilMapped()
{
    TMapSearch search = {XWindow, false};
    // Looks once per millisecond or so, at most 5000 times, then gives up without an error.
    // XCheckIfEvent also flushes the output buffer, which sends the map request on its way.
    for (int waited = 0; waited < MAP_WAIT_MILLISECONDS; ++waited)
    {
        XEvent unused;
        XCheckIfEvent(pDisplay, &unused, &NoteMapNotify, reinterpret_cast<XPointer>(&search));
        if (search.Found)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CX11Window::GetClientSize(unsigned int& width, unsigned int& height) const
{
    // Set first, so that a missing window or a failed query leaves 0 x 0.
    width = height = 0;
    XWindowAttributes attributes;
    if (HasWindow() && XGetWindowAttributes(m_pState->pDisplay, m_pState->XWindow, &attributes))
    {
        width = static_cast<unsigned int>(attributes.width);
        height = static_cast<unsigned int>(attributes.height);
    }
}

bool CX11Window::SwitchDisplayMode(unsigned int width, unsigned int height)
{
    Display* display = m_pState->pDisplay;
    return m_pState->DisplayMode.Switch(display, RootWindow(display, DefaultScreen(display)), width, height);
}

void CX11Window::RestoreDisplayMode()
{
    m_pState->DisplayMode.Restore();
}

bool CX11Window::CreateContext()
{
    DeleteContext();
    // No lists are shared with another context. True asks for direct rendering, which GLX may
    // decline and still return a context.
    m_pState->Context = glXCreateContext(m_pState->pDisplay, m_pState->pVisual, nullptr, True);
    return m_pState->Context ? true : m_pState->Fail("glXCreateContext failed");
}

bool CX11Window::MakeCurrent()
{
    if (glXMakeCurrent(m_pState->pDisplay, m_pState->XWindow, m_pState->Context) == True)
        return true;
    return m_pState->Fail("glXMakeCurrent failed");
}

void CX11Window::SwapBuffers()
{
    if (HasWindow() && HasContext())
        glXSwapBuffers(m_pState->pDisplay, m_pState->XWindow);
}

void CX11Window::DeleteContext()
{
    TState& state = *m_pState;
    if (!state.Context)
        return;
    // GLX puts off destroying a context that is still current, so it is released first. The test
    // sees only the calling thread's context.
    if (glXGetCurrentContext() == state.Context)
        glXMakeCurrent(state.pDisplay, None, nullptr);
    glXDestroyContext(state.pDisplay, state.Context);
    state.Context = nullptr;
}

void CX11Window::DestroyWindow()
{
    TState& state = *m_pState;
    if (state.XWindow == None)
        return;
    // Drawing into a destroyed drawable is a protocol error: the context lets go of it first.
    if (state.Context && glXGetCurrentContext() == state.Context)
        glXMakeCurrent(state.pDisplay, None, nullptr);
    XDestroyWindow(state.pDisplay, state.XWindow);
    // From here on, DispatchPendingEvents drops events of this window that are still queued, and
    // TranslateKey stops sending characters.
    state.XWindow = None;
    state.Mapped = false;
    // Freed after the window that uses it.
    XFreeColormap(state.pDisplay, state.WindowColormap);
    state.WindowColormap = None;
    // Makes the server finish the destruction now, so that any error from it is reported before
    // this call returns.
    XSync(state.pDisplay, False);
}

void CX11Window::Close()
{
    TState& state = *m_pState;
    if (!state.pDisplay)
        return;
    // All these steps need the open connection, including the return to the old screen size, so
    // they come before XCloseDisplay.
    DeleteContext();
    DestroyWindow();
    RestoreDisplayMode();
    if (state.pVisual)
        XFree(state.pVisual);
    state.pVisual = nullptr;
    XCloseDisplay(state.pDisplay);
    state.pDisplay = nullptr;
    // Comes last, so that errors arriving while the connection closes still reach this layer's
    // handler rather than the previous one.
    ReleaseErrorHandler();
}

bool CX11Window::HasWindow() const
{
    return m_pState->XWindow != None;
}

bool CX11Window::HasContext() const
{
    return m_pState->Context != nullptr;
}

void CX11Window::DispatchPendingEvents()
{
    TState& state = *m_pState;
    // The connection is tested on each turn because a message may have led the owner to call
    // Close. XPending reads what has arrived without waiting, and XNextEvent then finds an event
    // ready.
    while (state.pDisplay && XPending(state.pDisplay) > 0)
    {
        XEvent event;
        XNextEvent(state.pDisplay, &event);
        if (state.XWindow != None && event.xany.window == state.XWindow)
            state.Translate(event);
    }
}

void CX11Window::TState::Translate(const XEvent& event)
{
    // The first three cases send MSG_SIZE; the others overwrite the kind before sending.
    TMessageInfo message{MSG_SIZE};
    switch (event.type)
    {
    case MapNotify:
        Mapped = true;
        Send(message);
        break;
    case UnmapNotify:
        Mapped = false;
        message.Minimised = true;
        Send(message);
        break;
    case ConfigureNotify:
        // A window can be configured before it is mapped; it cannot be seen yet, so that counts as
        // minimised.
        message.Minimised = !Mapped;
        Send(message);
        break;
    case FocusIn:
    case FocusOut:
        message.Message = MSG_ACTIVATE;
        message.Active = event.type == FocusIn;
        if (IsActivation(event.xfocus))
            Send(message);
        break;
    case Expose:
        message.Message = MSG_PAINT;
        // The count tells how many Expose events still follow. A series of 2, 1, 0 therefore gives
        // one MSG_PAINT, at its end.
        if (event.xexpose.count == 0)
            Send(message);
        break;
    case ClientMessage:
        message.Message = MSG_CLOSE;
        // Other client messages can arrive too; only the WM_PROTOCOLS message whose first value is
        // WM_DELETE_WINDOW is a request to close.
        if (event.xclient.message_type == Protocols && static_cast<Atom>(event.xclient.data.l[0]) == DeleteWindow)
            Send(message);
        break;
    case KeyPress:
        TranslateKey(event.xkey);
        break;
    default:
        break;
    }
}

// Takes a copy of the event, because XLookupString wants a pointer it may write through.
void CX11Window::TState::TranslateKey(XKeyEvent event)
{
    char typed[32];
    KeySym symbol = NoSymbol;
    const int count = XLookupString(&event, typed, sizeof(typed), &symbol, nullptr);

    TMessageInfo key{MSG_KEYDOWN};
    key.Key = KeyOf(symbol);
    Send(key);
    // F1 types nothing, so count is 0 and no MSG_CHAR follows. The window is tested before each
    // character because the owner may have destroyed it in answer to the previous message.
    for (int i = 0; i < count && XWindow != None; ++i)
    {
        TMessageInfo character{MSG_CHAR};
        character.Character = typed[i];
        Send(character);
    }
}

void CX11Window::TState::Send(const TMessageInfo& message)
{
    if (Procedure)
        Procedure(pOwner, message);
}

void* CX11Window::GetProcAddress(const char* name) const
{
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace Orna::X11
