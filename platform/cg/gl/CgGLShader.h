// CGLShader: the GL shader object of a loaded program, in the GL context it was loaded in.
//
// It lives as the program's driver data: when the program goes, the linked pairs that use it are dropped and the
// shader object is deleted (when its context is current; a context that is gone took its objects along).
#pragma once

#include "CgProgram.h"

#include "CgGLContext.h"

#include <GL/gl.h>

namespace Orna::Cg {

class CGLShader : public IDriverProgram
{
public:
    CGLShader(CGprogram program, TGLContext context, GLuint shader);
    ~CGLShader() override;

    TGLContext Context() const { return m_Context; }
    GLuint Shader() const { return m_Shader; }

    // The shader of `program` in the current GL context, or null when it was not loaded there.
    static const CGLShader* Loaded(const CProgram& program);

private:
    CGprogram m_Program;
    TGLContext m_Context;
    GLuint m_Shader;
};

} // namespace Orna::Cg
