/*
 * Opens a small off-screen OpenGL surface through EGL and reads its pixels back. The constructor
 * takes the shared display, picks a config, creates surface and context and makes them current on
 * the calling thread, so plain GL calls draw there until the destructor releases them. Read copies
 * the whole frame, and Pixel takes one colour out of a fresh copy.
 */
#include "CgGLWindow.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <stdexcept>
#include <string>

namespace Orna::Tests {

namespace {

// The display is shared by the whole test program and never terminated: terminating it would unload the GL
// driver, whose remaining allocations could then no longer be told apart from leaks of the code under test.
EGLDisplay SharedDisplay()
{
    // Runs once, on the first window. A failure is kept too, so every later window fails without
    // trying again.
    static const EGLDisplay display = [] {
        EGLDisplay opened = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        return opened != EGL_NO_DISPLAY && eglInitialize(opened, nullptr, nullptr) ? opened : EGL_NO_DISPLAY;
    }();
    return display;
}

[[noreturn]] void Fail(const char* call)
{
    // Reading the EGL error also resets it, so call this before any other EGL call. The code is
    // printed in decimal: EGL_BAD_DISPLAY, 0x3008, appears as 12296.
    throw std::runtime_error(std::string(call) + " failed with EGL error " + std::to_string(eglGetError()));
}

} // namespace

CGLWindow::CGLWindow()
{
    m_Display = SharedDisplay();
    if (m_Display == EGL_NO_DISPLAY)
        Fail("eglInitialize of the surfaceless platform");
    // The sizes are minimums. Alpha is asked for because the tests compare it.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 16,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the check of the count.
    if (!eglChooseConfig(m_Display, attributes, &config, 1, &count) || count < 1)
        Fail("eglChooseConfig");
    const EGLint size[] = {EGL_WIDTH, SIZE, EGL_HEIGHT, SIZE, EGL_NONE};
    m_Surface = eglCreatePbufferSurface(m_Display, config, size);
    if (m_Surface == EGL_NO_SURFACE)
        Fail("eglCreatePbufferSurface");
    // Must come before eglCreateContext, which otherwise creates a context for OpenGL ES, EGL's
    // default API.
    eglBindAPI(EGL_OPENGL_API);
    m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, nullptr);
    if (m_Context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
        Fail("eglCreateContext");
    // Maps clip coordinates -1 to 1 onto pixels 0 to 32, with the centre at 16.
    glViewport(0, 0, SIZE, SIZE);
}

CGLWindow::~CGLWindow()
{
    // EGL puts off destroying a context or surface that is still current, so they are released
    // first.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != EGL_NO_CONTEXT)
        eglDestroyContext(m_Display, m_Context);
    if (m_Surface != EGL_NO_SURFACE)
        eglDestroySurface(m_Display, m_Surface);
}

std::vector<std::uint8_t> CGLWindow::Read() const
{
    std::vector<std::uint8_t> pixels(SIZE * SIZE * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    // Rows follow each other without padding, as the index in Pixel assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TRGBA CGLWindow::Pixel(int x, int y) const
{
    std::vector<std::uint8_t> pixels = Read();
    // Both x and y must be 0 to 31, with y counted from the bottom. Pixel (16, 16) starts at byte
    // (16 * 32 + 16) * 4 = 2112.
    const std::uint8_t* p = &pixels[(y * SIZE + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace Orna::Tests
