#include "OrnaOGLShader.h"

#include <OrnaCg/CgGL.h>

namespace Orna {

COGLShader::COGLShader(CGprogram program, TShaderType type) : IShaderBase(program, type)
{
}

void COGLShader::SetParameter(const std::string& name, const CMatrix4& value)
{
    cgGLSetMatrixParameterfc(GetParameter(name), value.Data());
}

void COGLShader::SetParameter(const std::string& name, const float* value)
{
    cgGLSetParameter4fv(GetParameter(name), value);
}

} // namespace Orna
