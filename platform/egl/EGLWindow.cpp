/*
 * Draws off screen through EGL, in steps that build on each other: OpenDisplay finds a display and
 * measures its largest pbuffer, ChooseVisual picks a config, Create makes the surface,
 * CreateContext the context, and MakeCurrent joins the two. Each step uses the handles that
 * earlier ones left in TState, so the order matters. A step that fails returns false and leaves
 * its reason for GetFailure. Signals become window messages when DispatchPendingEvents runs.
 */
#include "EGLWindow.h"
#include "EGLSignalWatch.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orna::EGL {

using namespace WindowLayer;

namespace {

const EGLint SCREEN_DEPTH = 24;
// Enough for every pixel format a driver offers for pbuffers with OpenGL.
const EGLint MAXIMUM_CONFIGS = 512;

const char* ErrorName(EGLint error)
{
    switch (error)
    {
    case EGL_NOT_INITIALIZED:
        return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
        return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
        return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
        return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
        return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
        return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE:
        return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY:
        return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
        return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP:
        return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW:
        return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER:
        return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
        return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
        return "EGL_CONTEXT_LOST";
    // EGL_SUCCESS ends up here too.
    default:
        return "no EGL error";
    }
}

// "<call> failed: <EGL's reason>".
std::string Failed(const char* call)
{
    // eglGetError reports the calling thread's latest EGL call and resets the error, so this must
    // run before any other EGL call.
    return std::string(call) + " failed: " + ErrorName(eglGetError());
}

// Looks for `name` as a whole word of the space-separated list: "EGL_EXT_platform" is not found in
// "EGL_EXT_platform_device", because '_' follows it. A null list has no extensions.
bool HasExtension(const char* extensions, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* found = extensions ? std::strstr(extensions, name) : nullptr; found;
         found = std::strstr(found + length, name))
    {
        // Testing for the start of the list first keeps found[-1] inside the string.
        const bool starts = found == extensions || found[-1] == ' ';
        const bool ends = found[length] == '\0' || found[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// The display of the first EGL device, for drivers without the surfaceless platform.
EGLDisplay FirstDeviceDisplay()
{
    // The function belongs to an extension, so it is looked up at run time and may be null. Room
    // for one device is enough, as only the first is used.
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT device = nullptr;
    EGLint count = 0;
    if (!queryDevices || !queryDevices(1, &device, &count) || count < 1)
        return EGL_NO_DISPLAY;
    return eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
}

EGLDisplay HeadlessDisplay()
{
    // Without a display, EGL lists the extensions of the client library, which is what tells which
    // platforms can be asked for. The result is null where EGL has no such list, and HasExtension
    // takes that as empty.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (HasExtension(clientExtensions, "EGL_EXT_platform_device"))
        return FirstDeviceDisplay();
    return EGL_NO_DISPLAY;
}

// Reads only the extension list and opens nothing, so OpenDisplay can still fail after a true.
bool CanStartHeadless()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
           HasExtension(clientExtensions, "EGL_EXT_platform_device");
}

std::unique_ptr<IWindow> CreateWindow()
{
    return std::make_unique<CEGLWindow>();
}

EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint attribute)
{
    // Stays 0 when the query writes no value.
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

// Like the visuals of an X screen: no alpha, and no more than 8 bits per channel.
bool IsScreenLike(EGLDisplay display, EGLConfig config)
{
    return Attribute(display, config, EGL_ALPHA_SIZE) == 0 && Attribute(display, config, EGL_RED_SIZE) <= 8 &&
           Attribute(display, config, EGL_GREEN_SIZE) <= 8 && Attribute(display, config, EGL_BLUE_SIZE) <= 8;
}

} // namespace

const TLayer LAYER = {"Headless", &CanStartHeadless, &CreateWindow};

// The EGL_NO_ values mark what does not exist at the moment; HasWindow, HasContext and Close
// decide by them. Config belongs to Display and is dropped with it.
struct CEGLWindow::TState
{
    bool Fail(const std::string& failure);
    bool FindScreen();
    void Send(const TMessageInfo& message);

    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLConfig Config = nullptr;
    EGLSurface Surface = EGL_NO_SURFACE;
    EGLContext Context = EGL_NO_CONTEXT;
    TScreenInfo Screen = {0, 0, SCREEN_DEPTH};
    unsigned int Width = 0;
    unsigned int Height = 0;
    TWindowProc Procedure = nullptr;
    void* pOwner = nullptr;
    std::unique_ptr<CSignalWatch> pSignals;
    std::string Failure;
};

// Returns false so that a caller can record the reason and leave in one statement.
bool CEGLWindow::TState::Fail(const std::string& failure)
{
    Failure = failure;
    return false;
}

// The screen is as large as the largest pbuffer of any OpenGL pixel format.
bool CEGLWindow::TState::FindScreen()
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match. There is no EGL error to name then, hence the
    // fixed text instead of Failed().
    if (!eglChooseConfig(Display, attributes, &config, 1, &count) || count < 1)
        return Fail("eglChooseConfig failed: no pixel format draws into pbuffers with OpenGL");
    Screen.Width = static_cast<unsigned int>(Attribute(Display, config, EGL_MAX_PBUFFER_WIDTH));
    Screen.Height = static_cast<unsigned int>(Attribute(Display, config, EGL_MAX_PBUFFER_HEIGHT));
    return true;
}

// Does nothing until Create has stored a procedure.
void CEGLWindow::TState::Send(const TMessageInfo& message)
{
    if (Procedure)
        Procedure(pOwner, message);
}

CEGLWindow::CEGLWindow() : m_pState(new TState)
{
}

CEGLWindow::~CEGLWindow()
{
    Close();
}

const char* CEGLWindow::GetName() const
{
    return LAYER.Name;
}

// Holds the latest failure, and keeps it when later calls succeed.
const std::string& CEGLWindow::GetFailure() const
{
    return m_pState->Failure;
}

bool CEGLWindow::OpenDisplay(TWarningReport)
{
    // Opening again starts from nothing: the old context, surface and signal watch go first.
    Close();
    TState& state = *m_pState;
    const EGLDisplay display = HeadlessDisplay();
    if (display == EGL_NO_DISPLAY)
        return state.Fail("eglGetPlatformDisplay failed: EGL offers neither the surfaceless platform nor a device");
    if (!eglInitialize(display, nullptr, nullptr))
        return state.Fail(Failed("eglInitialize"));
    if (!eglBindAPI(EGL_OPENGL_API))
        return state.Fail(Failed("eglBindAPI"));
    // FindScreen reads the display from the state, so it is stored before the call and taken back
    // on failure. Close then finds nothing to release.
    state.Display = display;
    if (!state.FindScreen())
    {
        state.Display = EGL_NO_DISPLAY;
        return false;
    }
    // Comes last, so that a failed opening leaves the process's signal actions as they were.
    state.pSignals = std::make_unique<CSignalWatch>();
    return true;
}

TScreenInfo CEGLWindow::GetScreen() const
{
    return m_pState->Screen;
}

bool CEGLWindow::ChooseVisual(unsigned int colourBits)
{
    TState& state = *m_pState;
    // A failed choice leaves no config from an earlier one behind.
    state.Config = nullptr;
    // The least bits each colour channel must have: 32 or 24 colour bits give 8, 16 give 5 and 8
    // give 1. EGL takes these sizes as minimums, so deeper formats match as well.
    const EGLint channelBits = colourBits >= 24 ? 8 : colourBits >= 15 ? 5 : 1;
    std::vector<EGLConfig> configs(MAXIMUM_CONFIGS);
    // A depth buffer of 32 bits is preferred; 24 is tried only when no config has that many.
    for (EGLint depthBits : {32, 24})
    {
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     channelBits,
                                     EGL_GREEN_SIZE,
                                     channelBits,
                                     EGL_BLUE_SIZE,
                                     channelBits,
                                     EGL_DEPTH_SIZE,
                                     depthBits,
                                     EGL_STENCIL_SIZE,
                                     8,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(state.Display, attributes, configs.data(), MAXIMUM_CONFIGS, &count) || count < 1)
            continue;
        const auto end = configs.begin() + count;
        // EGL sorts configs with more colour bits to the front, so a format with 10 bits per
        // channel can precede one with 8. The first screen-like config is therefore searched for,
        // and the first of all serves only when there is none.
        const auto screenLike = std::find_if(
            configs.begin(), end, [&state](EGLConfig config) { return IsScreenLike(state.Display, config); });
        state.Config = screenLike != end ? *screenLike : configs[0];
        return true;
    }
    return state.Fail("eglChooseConfig failed: no RGB pixel format of pbuffers with depth and stencil buffers");
}

bool CEGLWindow::Create(const std::string&, const TPlacement& placement, TWindowProc procedure, void* owner)
{
    // A window has one surface at a time, so an earlier one goes even if the new one is then
    // refused.
    DestroyWindow();
    TState& state = *m_pState;
    // Small sizes are raised before the limit is checked, so a placement of 0x0 asks for
    // MINIMUM_SIZE on both sides.
    const unsigned int width = std::max(placement.Width, MINIMUM_SIZE);
    const unsigned int height = std::max(placement.Height, MINIMUM_SIZE);
    if (width > state.Screen.Width || height > state.Screen.Height)
        return state.Fail("eglCreatePbufferSurface refused: " + std::to_string(width) + "x" + std::to_string(height) +
                          " is larger than the largest surface, " + std::to_string(state.Screen.Width) + "x" +
                          std::to_string(state.Screen.Height));
    const EGLint attributes[] = {EGL_WIDTH, static_cast<EGLint>(width), EGL_HEIGHT, static_cast<EGLint>(height),
                                 EGL_NONE};
    state.Surface = eglCreatePbufferSurface(state.Display, state.Config, attributes);
    if (state.Surface == EGL_NO_SURFACE)
        return state.Fail(Failed("eglCreatePbufferSurface"));
    // The size and the owner are stored only once the surface exists. MSG_CREATE goes last, so the
    // procedure can already call HasWindow and GetClientSize.
    state.Width = width;
    state.Height = height;
    state.Procedure = procedure;
    state.pOwner = owner;
    state.Send(TMessageInfo{MSG_CREATE});
    return true;
}

void CEGLWindow::Show()
{
}

void CEGLWindow::GetClientSize(unsigned int& width, unsigned int& height) const
{
    // Width and Height keep their values after DestroyWindow, so the surface decides whether they
    // count.
    width = HasWindow() ? m_pState->Width : 0;
    height = HasWindow() ? m_pState->Height : 0;
}

bool CEGLWindow::SwitchDisplayMode(unsigned int width, unsigned int height)
{
    return width <= m_pState->Screen.Width && height <= m_pState->Screen.Height;
}

void CEGLWindow::RestoreDisplayMode()
{
}

bool CEGLWindow::CreateContext()
{
    // Replaces an earlier context, which would otherwise lose its only handle here.
    DeleteContext();
    TState& state = *m_pState;
    // The bound API belongs to the calling thread.
    eglBindAPI(EGL_OPENGL_API);
    // The context shares no objects with another and asks for no particular version. It uses the
    // same config as the surface, so that the two can be made current together.
    state.Context = eglCreateContext(state.Display, state.Config, EGL_NO_CONTEXT, nullptr);
    return state.Context != EGL_NO_CONTEXT ? true : state.Fail(Failed("eglCreateContext"));
}

bool CEGLWindow::MakeCurrent()
{
    TState& state = *m_pState;
    // The same surface is drawn to and read from, so a finished frame can be read back from it.
    if (eglMakeCurrent(state.Display, state.Surface, state.Surface, state.Context))
        return true;
    return state.Fail(Failed("eglMakeCurrent"));
}

void CEGLWindow::SwapBuffers()
{
    // EGL gives this call no effect on a pbuffer, which has no second buffer to exchange.
    if (HasWindow() && HasContext())
        eglSwapBuffers(m_pState->Display, m_pState->Surface);
}

void CEGLWindow::DeleteContext()
{
    TState& state = *m_pState;
    if (state.Context == EGL_NO_CONTEXT)
        return;
    // EGL only marks a context for deletion while it is current, so it is released first. The test
    // covers the calling thread alone: a context current on another thread lives on until that
    // thread lets go of it.
    if (eglGetCurrentContext() == state.Context)
        eglMakeCurrent(state.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(state.Display, state.Context);
    state.Context = EGL_NO_CONTEXT;
}

void CEGLWindow::DestroyWindow()
{
    TState& state = *m_pState;
    if (state.Surface == EGL_NO_SURFACE)
        return;
    // A surface being drawn into stays alive until no context uses it: let go of it first.
    if (state.Context != EGL_NO_CONTEXT && eglGetCurrentContext() == state.Context)
        eglMakeCurrent(state.Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(state.Display, state.Surface);
    // Procedure and owner stay set; DispatchPendingEvents sends them nothing while there is no
    // window.
    state.Surface = EGL_NO_SURFACE;
}

// The context and the surface go while Display is still set, since destroying them needs it. A
// second call returns at once, so the destructor may follow an explicit Close.
void CEGLWindow::Close()
{
    TState& state = *m_pState;
    if (state.Display == EGL_NO_DISPLAY)
        return;
    DeleteContext();
    DestroyWindow();
    state.pSignals.reset();
    state.Display = EGL_NO_DISPLAY;
    state.Config = nullptr;
}

bool CEGLWindow::HasWindow() const
{
    return m_pState->Surface != EGL_NO_SURFACE;
}

bool CEGLWindow::HasContext() const
{
    return m_pState->Context != EGL_NO_CONTEXT;
}

void CEGLWindow::DispatchPendingEvents()
{
    TState& state = *m_pState;
    if (!state.pSignals)
        return;
    // Both requests are taken before anything is sent, because the procedure may call Close, which
    // destroys the watch. For the same reason the window is checked again before MSG_CLOSE. The
    // picture comes first, so it is still asked for when both arrive together. Requests that find
    // no window are used up without a message.
    const bool picture = state.pSignals->TakePictureRequest();
    const bool close = state.pSignals->TakeCloseRequest();
    if (picture && HasWindow())
        state.Send(TMessageInfo{MSG_PICTURE});
    if (close && HasWindow())
        state.Send(TMessageInfo{MSG_CLOSE});
}

void* CEGLWindow::GetProcAddress(const char* name) const
{
    // EGL may return a pointer even for a function the driver lacks, so a result that is not null
    // does not prove support.
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace Orna::EGL
