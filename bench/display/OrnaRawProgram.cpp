/*
 * Borrows the engine's window for a second GLX context and passes the current context back and
 * forth. The constructor takes the display and drawable that are current, creates a context for
 * that window's visual and sets its defaults through Prepare. Prepare and RunFrames both switch to
 * this context, run the caller's function and hand back through CBenchEngine.
 */
#include "OrnaRawProgram.h"
#include "OrnaBenchEngine.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <stdexcept>

namespace Orna::Bench {

struct CRawProgram::TState
{
    Display* pDisplay;
    GLXDrawable Window;
    GLXContext Context;
    int Frame;
};

namespace {

// Looks the visual up by the window's own ID, since glXMakeCurrent needs a context and a drawable
// that match. The caller releases the result with XFree.
XVisualInfo* WindowVisual(Display* display, GLXDrawable window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        throw std::runtime_error("the raw program cannot read the engine window's attributes");
    XVisualInfo wanted = {};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (!visual)
        throw std::runtime_error("the raw program finds no visual for the engine's window");
    return visual;
}

// What the engine's GL start-up sets, so both programs draw in the same state.
void SetDefaultState()
{
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
}

} // namespace

CRawProgram::CRawProgram() : m_pState(new TState{glXGetCurrentDisplay(), glXGetCurrentDrawable(), nullptr, 0})
{
    if (!m_pState->pDisplay)
        throw std::runtime_error("the raw program needs the engine's window current");
    XVisualInfo* visual = WindowVisual(m_pState->pDisplay, m_pState->Window);
    m_pState->Context = glXCreateContext(m_pState->pDisplay, visual, nullptr, True);
    XFree(visual);
    if (!m_pState->Context)
        throw std::runtime_error("the raw program cannot create its GLX context");
    Prepare(&SetDefaultState);
}

CRawProgram::~CRawProgram()
{
    // GLX puts off destroying a context while it is current, so the engine's is made current
    // first.
    CBenchEngine::Instance().MakeCurrent();
    glXDestroyContext(m_pState->pDisplay, m_pState->Context);
}

void CRawProgram::Prepare(const std::function<void()>& setUp)
{
    MakeCurrent();
    setUp();
    CBenchEngine::Instance().MakeCurrent();
}

void CRawProgram::RunFrames(int frames, const std::function<void(int)>& draw)
{
    MakeCurrent();
    Display* display = m_pState->pDisplay;
    for (int frame = 0; frame < frames; ++frame)
    {
        // The events are dropped unread, which keeps the queue from growing over a long run.
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The number carries on between calls: RunFrames(3) twice passes 0, 1, 2 and then 3, 4, 5.
        draw(m_pState->Frame++);
        glXSwapBuffers(display, m_pState->Window);
    }
    CBenchEngine::Instance().MakeCurrent();
}

void CRawProgram::MakeCurrent()
{
    glXMakeCurrent(m_pState->pDisplay, m_pState->Window, m_pState->Context);
}

} // namespace Orna::Bench
