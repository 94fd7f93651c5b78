#include "CgGLWindow.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <stdexcept>

namespace Orna::Tests {

namespace {

Bool IsMapped(Display*, XEvent* event, XPointer window)
{
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window*>(window);
}

// One connection for the whole test program, never closed: closing it unloads the GL driver, whose remaining
// allocations could then no longer be told apart from leaks of the code under test.
Display* SharedDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

CGLWindow::CGLWindow()
{
    m_Display = SharedDisplay();
    if (!m_Display)
        throw std::runtime_error("no X display");
    int attributes[] = {
        GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE,
        8,        GLX_DEPTH_SIZE,   16,           None};
    XVisualInfo* visual = glXChooseVisual(m_Display, DefaultScreen(m_Display), attributes);
    if (!visual)
        throw std::runtime_error("no double-buffered RGBA visual with a depth buffer");
    Window root = RootWindow(m_Display, visual->screen);
    XSetWindowAttributes settings = {};
    m_Colormap = XCreateColormap(m_Display, root, visual->visual, AllocNone);
    settings.colormap = m_Colormap;
    settings.event_mask = StructureNotifyMask;
    m_Window = XCreateWindow(m_Display, root, 0, 0, SIZE, SIZE, 0, visual->depth, InputOutput, visual->visual,
                             CWColormap | CWEventMask, &settings);
    m_Context = glXCreateContext(m_Display, visual, nullptr, True);
    XFree(visual);
    XMapWindow(m_Display, m_Window);
    XEvent event;
    XIfEvent(m_Display, &event, IsMapped, reinterpret_cast<XPointer>(&m_Window));
    glXMakeCurrent(m_Display, m_Window, m_Context);
    glViewport(0, 0, SIZE, SIZE);
}

CGLWindow::~CGLWindow()
{
    glXMakeCurrent(m_Display, None, nullptr);
    glXDestroyContext(m_Display, m_Context);
    XDestroyWindow(m_Display, m_Window);
    XFreeColormap(m_Display, m_Colormap);
}

std::vector<std::uint8_t> CGLWindow::Read() const
{
    std::vector<std::uint8_t> pixels(SIZE * SIZE * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TRGBA CGLWindow::Pixel(int x, int y) const
{
    std::vector<std::uint8_t> pixels = Read();
    const std::uint8_t* p = &pixels[(y * SIZE + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace Orna::Tests
