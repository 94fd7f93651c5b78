// TGLFunctions: the OpenGL 2.x entry points the graphics layer calls, fetched once through the interface of the
// context current at the first call (CgGLContext.h); the dispatching GL library of the system (GLVND) hands out
// entry points that serve every context of the process, GLX or EGL.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace Orna::Cg {

struct TGLFunctions
{
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
    PFNGLDELETESHADERPROC DeleteShader;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLUNIFORM1FVPROC Uniform1fv;
    PFNGLUNIFORM2FVPROC Uniform2fv;
    PFNGLUNIFORM3FVPROC Uniform3fv;
    PFNGLUNIFORM4FVPROC Uniform4fv;
    PFNGLUNIFORM1IVPROC Uniform1iv;
    PFNGLUNIFORM2IVPROC Uniform2iv;
    PFNGLUNIFORM3IVPROC Uniform3iv;
    PFNGLUNIFORM4IVPROC Uniform4iv;
    // [rows - 2][columns - 2] of the Cg matrix, which GLSL holds as mat<rows>x<columns>.
    PFNGLUNIFORMMATRIX2FVPROC UniformMatrix[3][3];
};

// The entry points, or null when the GL library lacks one of them.
const TGLFunctions* GLFunctions();

} // namespace Orna::Cg
