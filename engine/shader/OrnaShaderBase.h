// IShaderBase: one compiled Cg program, vertex or pixel, as a shared engine resource.
//
// The shader loader compiles the program and hands it to the active render system's CreateShader, which wraps it
// in its own derived class (that class sets uniform parameters through its API) and returns it with a count of 1.
// The object owns the program and destroys it with the Cg runtime when its last holder releases it. Applications
// hold programs through CShader; the render system binds them with SetVertexShader and SetPixelShader.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRenderTypes.h>
#include <Orna/OrnaResource.h>
#include <OrnaCg/Cg.h>

#include <string>

namespace Orna {

class ORNA_EXPORT IShaderBase : public IResource
{
public:
    // Takes ownership of `program`; empty name, count 1.
    IShaderBase(CGprogram program, TShaderType type);
    // Destroys the program, if there is one. A program already gone with its loader's context is logged as a
    // warning instead of raising.
    ~IShaderBase() override;

    // Sets the uniform parameter `name` from a matrix, as the engine stores it. An unknown name does nothing.
    virtual void SetParameter(const std::string& name, const CMatrix4& value) = 0;
    // Sets the uniform parameter `name` from the four floats at `value`. An unknown name does nothing.
    virtual void SetParameter(const std::string& name, const float* value) = 0;

    TShaderType GetType() const;
    CGprogram GetProgram() const;

protected:
    // The runtime's handle of the uniform parameter `name`; its null handle when the program has none.
    CGparameter GetParameter(const std::string& name) const;

private:
    CGprogram m_Program;
    TShaderType m_Type;
};

} // namespace Orna
