/*
 * Fills one process-wide table of GL entry points on first use and hands out a pointer to it, or
 * null if a single entry is missing, so callers test the table once and not each function.
 */
#include "CgGLFunctions.h"

#include "CgGLContext.h"

namespace Orna::Cg {

namespace {

template <typename TFunction>
bool Load(TFunction& function, const char* name)
{
    // The cast takes the pointer type from the table member, so the name must belong to a function
    // of exactly that signature.
    function = reinterpret_cast<TFunction>(GLProcAddress(name));
    return function != nullptr;
}

bool LoadAll(TGLFunctions& gl)
{
    static const char* const MATRIX_NAMES[3][3] = {
        {"glUniformMatrix2fv", "glUniformMatrix2x3fv", "glUniformMatrix2x4fv"},
        {"glUniformMatrix3x2fv", "glUniformMatrix3fv", "glUniformMatrix3x4fv"},
        {"glUniformMatrix4x2fv", "glUniformMatrix4x3fv", "glUniformMatrix4fv"}};
    // The && chain stops at the first missing name and leaves later members null, which is why a
    // partly filled table is never handed out.
    bool loaded = Load(gl.CreateShader, "glCreateShader") && Load(gl.ShaderSource, "glShaderSource") &&
                  Load(gl.CompileShader, "glCompileShader") && Load(gl.GetShaderiv, "glGetShaderiv") &&
                  Load(gl.GetShaderInfoLog, "glGetShaderInfoLog") && Load(gl.DeleteShader, "glDeleteShader") &&
                  Load(gl.CreateProgram, "glCreateProgram") && Load(gl.AttachShader, "glAttachShader") &&
                  Load(gl.BindAttribLocation, "glBindAttribLocation") && Load(gl.LinkProgram, "glLinkProgram") &&
                  Load(gl.GetProgramiv, "glGetProgramiv") && Load(gl.GetProgramInfoLog, "glGetProgramInfoLog") &&
                  Load(gl.DeleteProgram, "glDeleteProgram") && Load(gl.UseProgram, "glUseProgram") &&
                  Load(gl.GetUniformLocation, "glGetUniformLocation") && Load(gl.Uniform1i, "glUniform1i") &&
                  Load(gl.Uniform1fv, "glUniform1fv") && Load(gl.Uniform2fv, "glUniform2fv") &&
                  Load(gl.Uniform3fv, "glUniform3fv") && Load(gl.Uniform4fv, "glUniform4fv") &&
                  Load(gl.Uniform1iv, "glUniform1iv") && Load(gl.Uniform2iv, "glUniform2iv") &&
                  Load(gl.Uniform3iv, "glUniform3iv") && Load(gl.Uniform4iv, "glUniform4iv");
    // Index 0 stands for size 2, so a matrix of 3 rows and 4 columns uses [1][2],
    // glUniformMatrix3x4fv.
    for (int rows = 0; rows < 3; ++rows)
    {
        for (int columns = 0; columns < 3; ++columns)
            loaded = loaded && Load(gl.UniformMatrix[rows][columns], MATRIX_NAMES[rows][columns]);
    }
    return loaded;
}

} // namespace

const TGLFunctions* GLFunctions()
{
    static TGLFunctions functions;
    // The static is initialised once, so a failed load is remembered as well and not tried again.
    static const bool loaded = LoadAll(functions);
    return loaded ? &functions : nullptr;
}

} // namespace Orna::Cg
