#include "TemplateWindow.h"

namespace Orna::Template {

using namespace WindowLayer;

namespace {

// Whether the windowing system can be reached here (a display opens, a device exists), without staying connected.
bool CanStart()
{
    return false;
}

std::unique_ptr<IWindow> CreateWindow()
{
    return std::make_unique<CTemplateWindow>();
}

} // namespace

const TLayer LAYER = {"Template", &CanStart, &CreateWindow};

// The windowing system's handles: the connection, the pixel format, the window, the context; and the owner's
// procedure, which every message goes to.
struct CTemplateWindow::TState
{
    bool NotWritten(const char* call)
    {
        Failure = std::string(call) + " is not written yet";
        return false;
    }

    TWindowProc Procedure = nullptr;
    void* pOwner = nullptr;
    std::string Failure;
};

CTemplateWindow::CTemplateWindow() : m_pState(new TState)
{
}

CTemplateWindow::~CTemplateWindow()
{
    Close();
}

const char* CTemplateWindow::GetName() const
{
    return LAYER.Name;
}

const std::string& CTemplateWindow::GetFailure() const
{
    return m_pState->Failure;
}

// Connect; install a handler that hands the system's warnings to `report` one line each.
bool CTemplateWindow::OpenDisplay(TWarningReport)
{
    return m_pState->NotWritten("OpenDisplay");
}

// The size and bits per pixel of the screen windows are centred on.
TScreenInfo CTemplateWindow::GetScreen() const
{
    return {0, 0, 0};
}

// Double-buffered RGBA closest to colourBits; depth 32 else 24; stencil 8.
bool CTemplateWindow::ChooseVisual(unsigned int)
{
    return m_pState->NotWritten("ChooseVisual");
}

// The window at the placement, at least MINIMUM_SIZE each side, borderless above the others for full screen; then
// send MSG_CREATE to procedure(owner, ...).
bool CTemplateWindow::Create(const std::string&, const TPlacement&, TWindowProc procedure, void* owner)
{
    m_pState->Procedure = procedure;
    m_pState->pOwner = owner;
    return m_pState->NotWritten("Create");
}

// Visible, with the keyboard focus; return once the system shows it.
void CTemplateWindow::Show()
{
}

void CTemplateWindow::GetClientSize(unsigned int& width, unsigned int& height) const
{
    width = height = 0;
}

bool CTemplateWindow::SwitchDisplayMode(unsigned int, unsigned int)
{
    return false;
}

void CTemplateWindow::RestoreDisplayMode()
{
}

// A compatibility-profile context on the chosen format.
bool CTemplateWindow::CreateContext()
{
    return m_pState->NotWritten("CreateContext");
}

bool CTemplateWindow::MakeCurrent()
{
    return m_pState->NotWritten("MakeCurrent");
}

void CTemplateWindow::SwapBuffers()
{
}

void CTemplateWindow::DeleteContext()
{
}

void CTemplateWindow::DestroyWindow()
{
}

// DeleteContext, DestroyWindow, RestoreDisplayMode, then the connection.
void CTemplateWindow::Close()
{
}

bool CTemplateWindow::HasWindow() const
{
    return false;
}

bool CTemplateWindow::HasContext() const
{
    return false;
}

// Every event already received, as the messages of WindowLayer.h; never wait.
void CTemplateWindow::DispatchPendingEvents()
{
}

void* CTemplateWindow::GetProcAddress(const char*) const
{
    return nullptr;
}

} // namespace Orna::Template
