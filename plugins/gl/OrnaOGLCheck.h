// Checking the plug-in's OpenGL calls, built in for debug and sanitizer builds only (ORNA_GL_CHECKS).
//
// ORNA_GL(call) makes one GL call (its value, if any, is the macro's) and, where the checks are built in, reads
// glGetError after it: every error it finds is logged as "WARNING - OpenGL error <name> after <call>
// (<source>, L<line>)". Without the checks the macro is the call itself, so release builds pay nothing. In the
// checked builds EnableDebugMessages, called at the GL start-up, also routes the messages of the KHR_debug
// extension, where the context offers it, to the log as "WARNING - OpenGL: <message>" lines.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#if defined(ORNA_GL_CHECKS)
#include <type_traits>
#endif

namespace Orna {

// Logs every pending GL error as found after `call`; does nothing when no logger is installed.
void LogGLErrors(const char* call, const char* path, int line);

// Sends the context's debug messages to the log through `setCallback`, KHR_debug's glDebugMessageCallback, or
// null where the context does not offer it; nothing happens in builds without the checks.
void EnableDebugMessages(PFNGLDEBUGMESSAGECALLBACKPROC setCallback);

#if defined(ORNA_GL_CHECKS)

template <class TCall>
auto CheckedGLCall(TCall call, const char* text, const char* path, int line) -> decltype(call())
{
    if constexpr (std::is_void_v<decltype(call())>)
    {
        call();
        LogGLErrors(text, path, line);
    }
    else
    {
        auto result = call();
        LogGLErrors(text, path, line);
        return result;
    }
}

#define ORNA_GL(call) ::Orna::CheckedGLCall([&] { return call; }, #call, __FILE__, __LINE__)

#else

#define ORNA_GL(call) (call)

#endif

} // namespace Orna
