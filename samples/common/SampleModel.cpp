#include "SampleModel.h"

#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaTexture.h>

namespace Orna::Samples {

void CSampleModel::Load(const std::string& modelFile)
{
    m_Model = CMediaManager::Instance().LoadMediaFromFile<CModel>(CFile(modelFile));
    m_ModelFile = modelFile;
    m_TextureName = "(default)";
}

void CSampleModel::SetTexture(const std::string& textureFile)
{
    // A model lets go of its texture before it loads the new one. Loaded here first, the texture is registered
    // under its file name, so the model then shares it instead of loading it, and a file that fails to load
    // fails here, with the model untouched.
    CTexture loaded;
    loaded.CreateFromFile(textureFile, PXF_A8R8G8B8, 0);
    m_Model->SetTexture(textureFile);
    m_TextureName = textureFile;
}

void CSampleModel::Render() const
{
    if (m_Model)
        m_Model->Render();
}

CAnimatedModel* CSampleModel::Animated() const
{
    return dynamic_cast<CAnimatedModel*>(m_Model.Get());
}

void CSampleModel::SetNames(const std::string& modelFile, const std::string& textureName)
{
    m_ModelFile = modelFile;
    m_TextureName = textureName;
}

} // namespace Orna::Samples
