#include "SampleModel.h"

#include <Orna/OrnaMediaManager.h>

namespace Orna::Samples {

void CSampleModel::Load(const std::string& modelFile)
{
    m_Model = CMediaManager::Instance().LoadMediaFromFile<CModel>(CFile(modelFile));
    m_ModelFile = modelFile;
    m_TextureName = "(default)";
}

void CSampleModel::SetTexture(const std::string& textureFile)
{
    m_Model->SetTexture(textureFile);
    m_TextureName = textureFile;
}

void CSampleModel::Render() const
{
    if (m_Model)
        m_Model->Render();
}

void CSampleModel::SetNames(const std::string& modelFile, const std::string& textureName)
{
    m_ModelFile = modelFile;
    m_TextureName = textureName;
}

} // namespace Orna::Samples
