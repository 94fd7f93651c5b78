// COGLShader: a Cg program loaded into the OpenGL context, as the GL render system makes it (CreateShader).
//
// It adds nothing to IShaderBase: the render system binds its program to the stage's profile, and the parameter
// setters go through the Cg OpenGL layer, which keeps the values with the program, so they may be set before or
// after binding. The program belongs to the context that was current at creation and must go before it.
#pragma once

#include <Orna/OrnaShaderBase.h>

#include <string>

namespace Orna {

class COGLShader : public IShaderBase
{
public:
    COGLShader(CGprogram program, TShaderType type);

    // The 16 floats as the matrix stores them, which the layer reads column by column.
    void SetParameter(const std::string& name, const CMatrix4& value) override;
    void SetParameter(const std::string& name, const float* value) override;
};

} // namespace Orna
