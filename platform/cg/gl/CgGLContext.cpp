/*
 * Asks GLX first and then EGL for the calling thread's context, and looks up entry points through
 * EGL only when EGL alone has a current context.
 */
#include "CgGLContext.h"

#include <EGL/egl.h>
#include <GL/glx.h>

namespace Orna::Cg {

TGLContext CurrentGLContext()
{
    if (GLXContext context = glXGetCurrentContext())
        return context;
    const EGLContext context = eglGetCurrentContext();
    return context != EGL_NO_CONTEXT ? context : nullptr;
}

void* GLProcAddress(const char* name)
{
    if (!glXGetCurrentContext() && eglGetCurrentContext() != EGL_NO_CONTEXT)
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

} // namespace Orna::Cg
