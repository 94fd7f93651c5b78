/*
 * Hands parameter values to the Cg OpenGL layer, which reads sixteen floats for a matrix and four
 * from a plain float pointer.
 */
#include "OrnaOGLShader.h"
#include "OrnaOGLCheck.h"

#include <OrnaCg/CgGL.h>

namespace Orna {

COGLShader::COGLShader(CGprogram program, TShaderType type) : IShaderBase(program, type)
{
}

void COGLShader::SetParameter(const std::string& name, const CMatrix4& value)
{
    ORNA_GL(cgGLSetMatrixParameterfc(GetParameter(name), value.Data()));
}

void COGLShader::SetParameter(const std::string& name, const float* value)
{
    ORNA_GL(cgGLSetParameter4fv(GetParameter(name), value));
}

} // namespace Orna
