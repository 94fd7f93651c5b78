/*
 * Runs the render window by handing each step to a window layer object and turning the layer's
 * false results into exceptions or, for a failed display mode switch, a log line. Create works in
 * a fixed order (display, visual, window, real size, display mode, context) and sets m_Ready last,
 * so messages that arrive earlier cannot paint or resize the target. Afterwards the message pump
 * drives the object: the event source dispatches, WindowProc recovers the object and HandleMessage
 * changes flags. A picture request is such a flag, which the next SwapBuffers acts on.
 */
#include "OrnaWin32Window.h"
#include "OrnaOGLException.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaMessagePump.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRoot.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Orna {

using namespace WindowLayer;

namespace {

// Serves every layer failure, since the helpers that raise one run only inside Create.
const char* const CREATE = "CWin32Window::Create";

// Hands the window's events to its procedure each time the root pumps its messages.
class CWindowEvents : public IEventSource
{
public:
    explicit CWindowEvents(IWindow& window) : m_Window(window) {}

    void DispatchPendingEvents() override { m_Window.DispatchPendingEvents(); }

private:
    IWindow& m_Window;
};

// Given to the layer as a plain function, so it has no window to refer to; without a logger the
// warning is dropped.
void LogLayerWarning(const char* text)
{
    if (ILogger::IsInstalled())
        ILogger::Log("WARNING - %s", text);
}

} // namespace

// After the move `layer` is empty, so the event source takes its reference from m_pWindow. That
// member is declared first, hence already set here and destroyed after the source that refers to
// it.
CWin32Window::CWin32Window(std::unique_ptr<IWindow> layer)
    : m_pWindow(std::move(layer)), m_Ready(false), m_Closed(false), m_PictureRequested(false),
      m_pEventSource(new CWindowEvents(*m_pWindow))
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
    if (m_pWindow->HasWindow())
        Destroy();
    // Destroy leaves both flags alone, so they are cleared here; otherwise a window closed once
    // would report itself closed as soon as it was opened again.
    m_Closed = false;
    m_PictureRequested = false;
    OpenDisplay();

    const TScreenInfo screen = m_pWindow->GetScreen();
    m_ColourDepth = fullScreen ? colourDepth : screen.Depth;
    m_Width = width;
    m_Height = height;
    TPlacement placement;
    // Reads m_Width and m_Height, which must hold the requested size by now.
    Place(screen, fullScreen, placement);

    if (!m_pWindow->ChooseVisual(m_ColourDepth) || !m_pWindow->Create(title, placement, &WindowProc, this))
        RaiseLayerFailure();
    // The window may be smaller than requested: 1600 x 1200 on a 1280 x 1024 screen is placed as
    // 1280 x 1024. The target, and the display mode below, take the size it really has.
    m_pWindow->GetClientSize(m_Width, m_Height);
    if (fullScreen && !m_pWindow->SwitchDisplayMode(m_Width, m_Height))
        ILogger::Log("WARNING - ChangeDisplaySettings error");
    m_pWindow->Show();

    m_Name = title;
    m_FullScreen = fullScreen;
    ILogger::Log("Created CWin32Window '%s' : %dx%d, %dbpp", m_Name.c_str(), m_Width, m_Height, m_ColourDepth);
    CreateContext();
    m_Ready = true;
}

void CWin32Window::OpenDisplay()
{
    if (!m_pWindow->OpenDisplay(&LogLayerWarning))
        RaiseLayerFailure();
    ILogger::Log("Window layer %s started", m_pWindow->GetName());
    CRoot::Instance().GetMessagePump().AddSource(m_pEventSource.get());
}

void CWin32Window::RaiseLayerFailure()
{
    ORNA_THROW(COGLException(std::string(m_pWindow->GetName()) + " window layer: " + m_pWindow->GetFailure(), CREATE));
}

void CWin32Window::Place(const TScreenInfo& screen, bool fullScreen, TPlacement& placement)
{
    if (fullScreen)
    {
        m_Left = m_Top = 0;
        // Not clamped to the desktop as a window is, because Create switches the display to the
        // window's size afterwards.
        placement = {0, 0, m_Width, m_Height, true};
        return;
    }
    // The window manager puts its frame outside the window, so the outer size is the client size.
    const unsigned int outerWidth = std::min(m_Width, screen.Width);
    const unsigned int outerHeight = std::min(m_Height, screen.Height);
    // An 800 x 600 window on a 1280 x 1024 screen goes to 640 - 400 = 240 and 512 - 300 = 212. A
    // window larger than the screen was cut to its size above and lands at 0, 0, never at a
    // negative position.
    m_Left = static_cast<int>(screen.Width / 2) - static_cast<int>(outerWidth / 2);
    m_Top = static_cast<int>(screen.Height / 2) - static_cast<int>(outerHeight / 2);
    placement = {m_Left, m_Top, outerWidth, outerHeight, false};
}

void CWin32Window::CreateContext()
{
    if (!m_pWindow->CreateContext() || !m_pWindow->MakeCurrent())
        RaiseLayerFailure();
}

void CWin32Window::Destroy()
{
    // The window can be destroyed when the root no longer exists, and then there is no pump to
    // leave. Otherwise the source goes before the layer closes, so that the pump stops dispatching
    // to it.
    if (CRoot::IsCreated())
        CRoot::Instance().GetMessagePump().RemoveSource(m_pEventSource.get());
    m_pWindow->Close();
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
    // Must come before the swap, after which the back buffer's contents are undefined. Without a
    // context the request stays pending.
    if (m_PictureRequested && m_pWindow->HasContext())
        SavePicture();
    m_pWindow->SwapBuffers();
}

void CWin32Window::SavePicture()
{
    // Cleared before the attempt, so a picture that fails is reported once and not tried again
    // every frame.
    m_PictureRequested = false;
    // Written whole under a passing name first, so that whoever waits for the picture never reads half of it.
    const std::string picture = m_Name + ".png";
    const std::string partial = m_Name + ".part.png";
    try
    {
        CImage frame;
        CopyToImage(frame);
        CMediaManager::Instance().SaveMediaToFile(&frame, CFile(partial));
    }
    catch (const CException& e)
    {
        // A failed picture must not stop the rendering, so the exception ends here and any
        // half-written file is removed.
        ILogger::Log("WARNING - no picture of the window '%s': %s", m_Name.c_str(), e.what());
        std::remove(partial.c_str());
        return;
    }
    if (std::rename(partial.c_str(), picture.c_str()) != 0)
        ILogger::Log("WARNING - no picture of the window '%s': %s cannot be renamed", m_Name.c_str(), partial.c_str());
    else
        ILogger::Log("Picture of the window '%s' saved as %s", m_Name.c_str(), picture.c_str());
}

void CWin32Window::CopyToImage(CImage& Image)
{
    const CVector2<int> size(static_cast<int>(m_Width), static_cast<int>(m_Height));
    // Four bytes a pixel: 800 x 600 needs 1,920,000. The cast makes the whole product std::size_t
    // instead of int.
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
    m_pWindow->GetClientSize(width, height);
    Resize(width, height);
}

const char* CWin32Window::GetLayerName() const
{
    return m_pWindow->GetName();
}

void* CWin32Window::GetProcAddress(const char* name) const
{
    return m_pWindow->GetProcAddress(name);
}

// `owner` is the `this` that Create gave to the layer.
void CWin32Window::WindowProc(void* owner, const TMessageInfo& message)
{
    static_cast<CWin32Window*>(owner)->HandleMessage(message);
}

void CWin32Window::HandleMessage(const TMessageInfo& message)
{
    switch (message.Message)
    {
    case MSG_CREATE:
        m_Active = true;
        break;
    // While minimised the old size is kept, and before m_Ready is set Create reads the size
    // itself.
    case MSG_SIZE:
        m_Active = !message.Minimised;
        if (m_Active && m_Ready)
            WindowMovedOrResized();
        break;
    case MSG_ACTIVATE:
        m_Active = message.Active;
        break;
    case MSG_PAINT:
        if (m_Active && m_Ready)
            Update();
        break;
    case MSG_CLOSE:
        CloseWindow();
        break;
    case MSG_KEYDOWN:
        HandleKey(message.Key);
        break;
    case MSG_CHAR:
        CConsole::Instance().SendChar(message.Character);
        break;
    case MSG_PICTURE:
        m_PictureRequested = true;
        break;
    }
}

void CWin32Window::HandleKey(TKey key)
{
    switch (key)
    {
    // Only sets the flag: the window, its context and m_Ready stay until the owner sees IsClosed
    // and acts, unlike a close request.
    case KEY_ESCAPE:
        m_Closed = true;
        break;
    case KEY_F1:
        CConsole::Instance().Enable(true);
        break;
    case KEY_F2:
        CConsole::Instance().Enable(false);
        break;
    case KEY_OTHER:
        break;
    }
}

void CWin32Window::CloseWindow()
{
    // Takes away only the layer's window; the event source stays registered until Destroy.
    m_pWindow->DestroyWindow();
    m_Active = false;
    m_Ready = false;
    m_Closed = true;
}

} // namespace Orna
