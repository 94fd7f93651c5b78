#include "OrnaWin32Window.h"
#include "OrnaOGLException.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaMessagePump.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRoot.h>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace Orna {

namespace {

const char* const CREATE = "CWin32Window::Create";

// Hands the window's events to its procedure each time the root pumps its messages.
class CWindowEvents : public IEventSource
{
public:
    explicit CWindowEvents(X11::CX11Window& window) : m_Window(window) {}

    void DispatchPendingEvents() override { m_Window.DispatchPendingEvents(); }

private:
    X11::CX11Window& m_Window;
};

void LogXError(const char* text)
{
    if (ILogger::IsInstalled())
        ILogger::Log("WARNING - %s", text);
}

} // namespace

CWin32Window::CWin32Window() : m_Ready(false), m_Closed(false), m_pEventSource(new CWindowEvents(m_Window))
{
    m_FullScreen = false;
    m_Active = false;
}

CWin32Window::~CWin32Window()
{
    Destroy();
}

void CWin32Window::SetActive(bool active)
{
    m_Active = active;
}

void CWin32Window::Create(const std::string& title, unsigned int width, unsigned int height, unsigned int colourDepth,
                          bool fullScreen)
{
    if (m_Window.HasWindow())
        Destroy();
    m_Closed = false;
    OpenDisplay();

    const X11::TScreenInfo screen = m_Window.GetScreen();
    m_ColourDepth = fullScreen ? colourDepth : screen.Depth;
    m_Width = width;
    m_Height = height;
    X11::TPlacement placement;
    Place(screen, fullScreen, placement);

    if (!m_Window.ChooseVisual(m_ColourDepth))
        ORNA_THROW(COGLException("glXChooseVisual", CREATE));
    m_Window.Create(title, placement, &WindowProc, this);
    m_Window.GetClientSize(m_Width, m_Height);
    if (fullScreen && !m_Window.SwitchDisplayMode(m_Width, m_Height))
        ILogger::Log("WARNING - ChangeDisplaySettings error");
    m_Window.Show();

    m_Name = title;
    m_FullScreen = fullScreen;
    ILogger::Log("Created CWin32Window '%s' : %dx%d, %dbpp", m_Name.c_str(), m_Width, m_Height, m_ColourDepth);
    CreateContext();
    m_Ready = true;
}

void CWin32Window::OpenDisplay()
{
    if (!m_Window.OpenDisplay(&LogXError))
        ORNA_THROW(COGLException("XOpenDisplay", CREATE));
    CRoot::Instance().GetMessagePump().AddSource(m_pEventSource.get());
}

void CWin32Window::Place(const X11::TScreenInfo& screen, bool fullScreen, X11::TPlacement& placement)
{
    if (fullScreen)
    {
        m_Left = m_Top = 0;
        placement = {0, 0, m_Width, m_Height, true};
        return;
    }
    // The window manager puts its frame outside the window, so the outer size is the client size.
    const unsigned int outerWidth = std::min(m_Width, screen.Width);
    const unsigned int outerHeight = std::min(m_Height, screen.Height);
    m_Left = static_cast<int>(screen.Width / 2) - static_cast<int>(outerWidth / 2);
    m_Top = static_cast<int>(screen.Height / 2) - static_cast<int>(outerHeight / 2);
    placement = {m_Left, m_Top, outerWidth, outerHeight, false};
}

void CWin32Window::CreateContext()
{
    if (!m_Window.CreateContext())
        ORNA_THROW(COGLException("glXCreateContext", CREATE));
    if (!m_Window.MakeCurrent())
        ORNA_THROW(COGLException("glXMakeCurrent", CREATE));
}

void CWin32Window::Destroy()
{
    if (CRoot::IsCreated())
        CRoot::Instance().GetMessagePump().RemoveSource(m_pEventSource.get());
    m_Window.Close();
    m_Active = false;
    m_Ready = false;
}

void CWin32Window::Resize(unsigned int width, unsigned int height)
{
    m_Width = width;
    m_Height = height;
}

void CWin32Window::Reposition(int, int)
{
}

bool CWin32Window::IsClosed() const
{
    return m_Closed;
}

void CWin32Window::SwapBuffers(bool)
{
    m_Window.SwapBuffers();
}

void CWin32Window::CopyToImage(CImage& Image)
{
    const CVector2<int> size(static_cast<int>(m_Width), static_cast<int>(m_Height));
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(size.x) * size.y * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    Image = CImage(size, PXF_A8R8G8B8, bottomUp.data());
    // GL counts rows from the bottom; images start with the top row.
    Image.Flip();
}

void CWin32Window::WindowMovedOrResized()
{
    unsigned int width = 0;
    unsigned int height = 0;
    m_Window.GetClientSize(width, height);
    Resize(width, height);
}

void CWin32Window::WindowProc(X11::CX11Window& window, const X11::TMessageInfo& message)
{
    if (message.Message == X11::MSG_CREATE)
        window.SetUserData(message.CreationParameter);
    if (CWin32Window* self = static_cast<CWin32Window*>(window.GetUserData()))
        self->HandleMessage(message);
}

void CWin32Window::HandleMessage(const X11::TMessageInfo& message)
{
    switch (message.Message)
    {
    case X11::MSG_CREATE:
        m_Active = true;
        break;
    case X11::MSG_SIZE:
        m_Active = !message.Minimised;
        if (m_Active && m_Ready)
            WindowMovedOrResized();
        break;
    case X11::MSG_ACTIVATE:
        m_Active = message.Active;
        break;
    case X11::MSG_PAINT:
        if (m_Active && m_Ready)
            Update();
        break;
    case X11::MSG_CLOSE:
        CloseWindow();
        break;
    case X11::MSG_KEYDOWN:
        HandleKey(message.Key);
        break;
    case X11::MSG_CHAR:
        CConsole::Instance().SendChar(message.Character);
        break;
    }
}

void CWin32Window::HandleKey(X11::TKey key)
{
    switch (key)
    {
    case X11::KEY_ESCAPE:
        m_Closed = true;
        break;
    case X11::KEY_F1:
        CConsole::Instance().Enable(true);
        break;
    case X11::KEY_F2:
        CConsole::Instance().Enable(false);
        break;
    case X11::KEY_OTHER:
        break;
    }
}

void CWin32Window::CloseWindow()
{
    m_Window.DestroyWindow();
    m_Active = false;
    m_Ready = false;
    m_Closed = true;
}

} // namespace Orna
