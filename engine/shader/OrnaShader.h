// CShader: an application's handle on a shader program, shared by file name.
//
// LoadFromFile gives the handle the program registered under that name, or compiles the file (found through the
// media manager's search paths, vertex program for "vcg", pixel program for "pcg") and registers it. Copies share
// the program; the last handle to let go destroys it. The parameter setters convert their value to what the
// program's render system takes. Pass GetShader() to IRenderSystem::SetVertexShader or SetPixelShader to bind it.
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaShaderBase.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaVector2.h>
#include <Orna/OrnaVector3.h>
#include <Orna/OrnaVector4.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CShader
{
public:
    // An empty handle.
    CShader();

    // Releases the current program, then takes the program registered under `filename` or loads it and registers
    // it under `filename` as written. A failure (CLoadingFailed) leaves the handle empty.
    void LoadFromFile(const std::string& filename);
    // Releases the program and empties the handle.
    void Unload();

    // The program, or null for an empty handle.
    const IShaderBase* GetShader() const;

    // Each setter asserts that the handle is not empty. Scalars and vectors are completed with zeros to four
    // floats; a colour becomes red, green, blue and alpha, each byte divided by 255.
    void SetParameter(const std::string& name, float value);
    void SetParameter(const std::string& name, const CVector2<float>& value);
    void SetParameter(const std::string& name, const CVector3<float>& value);
    void SetParameter(const std::string& name, const CVector4<float>& value);
    void SetParameter(const std::string& name, const CColor& value);
    void SetParameter(const std::string& name, const CMatrix4& value);

private:
    CSmartPtr<IShaderBase, CResourcePolicy> m_Shader;
};

} // namespace Orna
