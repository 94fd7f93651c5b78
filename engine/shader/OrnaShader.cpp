/*
 * Keeps a handle on a program shared by file name and forwards parameters to it. A load asks the
 * resource manager first and goes through the media manager only when the name is not registered.
 * The float and vector setters all end in the four-component one, which passes the program a plain
 * array.
 */
#include <Orna/OrnaFile.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaResourceManager.h>
#include <Orna/OrnaShader.h>

namespace Orna {

CShader::CShader() = default;

void CShader::LoadFromFile(const std::string& filename)
{
    m_Shader = CResourceManager::Instance().Get<IShaderBase>(filename);
    if (m_Shader)
        return;
    m_Shader = CMediaManager::Instance().LoadMediaFromFile<IShaderBase>(CFile(filename));
    // A load that throws never gets here, so a failed file registers nothing.
    CResourceManager::Instance().Add(filename, m_Shader);
}

void CShader::Unload()
{
    m_Shader = nullptr;
}

const IShaderBase* CShader::GetShader() const
{
    return m_Shader;
}

void CShader::SetParameter(const std::string& name, float value)
{
    // For example, 0.5 reaches the program as (0.5, 0, 0, 0).
    SetParameter(name, CVector4<float>(value, 0, 0, 0));
}

void CShader::SetParameter(const std::string& name, const CVector2<float>& value)
{
    SetParameter(name, CVector4<float>(value.x, value.y, 0, 0));
}

void CShader::SetParameter(const std::string& name, const CVector3<float>& value)
{
    SetParameter(name, CVector4<float>(value.x, value.y, value.z, 0));
}

void CShader::SetParameter(const std::string& name, const CVector4<float>& value)
{
    const float values[4] = {value.x, value.y, value.z, value.w};
    m_Shader->SetParameter(name, values);
}

void CShader::SetParameter(const std::string& name, const CColor& value)
{
    float values[4];
    value.ToFloat(values);
    m_Shader->SetParameter(name, values);
}

void CShader::SetParameter(const std::string& name, const CMatrix4& value)
{
    m_Shader->SetParameter(name, value);
}

} // namespace Orna
