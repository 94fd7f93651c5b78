/*
 * Builds the long text through the base class, then sets the short one.
 */
#include "OrnaOGLException.h"

namespace Orna {

COGLException::COGLException(const std::string& message, const std::string& function)
    : CException("Error OpenGL: " + message + "\n")
{
    m_ShortMessage = "EXCEPTION COGLException in " + function + " --> " + message;
}

} // namespace Orna
