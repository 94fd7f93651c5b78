// COGLException: the failure of the OpenGL plug-in (a missing option, an unusable video mode, a window, context
// or entry point that cannot be had).
//
// Raised with ORNA_THROW, which stamps the source and line and logs the short text before throwing.
#pragma once

#include <Orna/OrnaException.h>

#include <string>

namespace Orna {

class COGLException : public CException
{
public:
    // what(): "Error OpenGL: <message>" and a line break;
    // what_short(): "EXCEPTION COGLException in <function> --> <message>".
    COGLException(const std::string& message, const std::string& function);
};

} // namespace Orna
