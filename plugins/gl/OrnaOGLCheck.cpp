#include "OrnaOGLCheck.h"

#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>

#include <string>

namespace Orna {

namespace {

// More errors than GL keeps flags for: the reading stops even if a driver never clears its error.
const int MAX_ERRORS = 16;

const char* ErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
        return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
        return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    }
    return "(unknown)";
}

#if defined(ORNA_GL_CHECKS)

void GLAPIENTRY LogDebugMessage(GLenum, GLenum, GLuint, GLenum severity, GLsizei length, const GLchar* message,
                                const void*)
{
    // Notifications are what the driver tells about itself (shader compiles, buffer placement), not problems.
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION || !ILogger::IsInstalled())
        return;
    const std::string text = length < 0 ? std::string(message) : std::string(message, static_cast<std::size_t>(length));
    ILogger::Log("WARNING - OpenGL: %s", text.c_str());
}

#endif

} // namespace

void LogGLErrors(const char* call, const char* path, int line)
{
    for (int count = 0; count < MAX_ERRORS; ++count)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        if (ILogger::IsInstalled())
            ILogger::Log("WARNING - OpenGL error %s after %s (%s, L%d)", ErrorName(error), call,
                         SourceName(path).c_str(), line);
    }
}

void EnableDebugMessages(PFNGLDEBUGMESSAGECALLBACKPROC setCallback)
{
#if defined(ORNA_GL_CHECKS)
    if (!setCallback)
        return;
    ORNA_GL(glEnable(GL_DEBUG_OUTPUT));
    // Messages then arrive inside the call that caused them, where the log shows them in order.
    ORNA_GL(glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS));
    ORNA_GL(setCallback(&LogDebugMessage, nullptr));
#else
    static_cast<void>(setCallback);
#endif
}

} // namespace Orna
