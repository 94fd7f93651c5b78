/*
 * Ties a shader object to its program and context, and clears the program out of CGLState before
 * deleting the shader.
 */
#include "CgGLShader.h"

#include "CgGLFunctions.h"
#include "CgGLState.h"

namespace Orna::Cg {

CGLShader::CGLShader(CGprogram program, TGLContext context, GLuint shader)
    : m_Program(program), m_Context(context), m_Shader(shader)
{
}

CGLShader::~CGLShader()
{
    CGLState::Instance().Forget(m_Program);
    // The name could denote another object in a different context, so it is deleted only in its
    // own.
    if (CurrentGLContext() == m_Context)
        GLFunctions()->DeleteShader(m_Shader);
}

const CGLShader* CGLShader::Loaded(const CProgram& program)
{
    const auto* shader = dynamic_cast<const CGLShader*>(program.DriverData());
    return shader && shader->m_Context == CurrentGLContext() ? shader : nullptr;
}

} // namespace Orna::Cg
