// CSampleModel: the model that ModelDemo and ShaderDemo show, with the names of its files.
#pragma once

#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaSmartPtr.h>

#include <string>

namespace Orna::Samples {

class CSampleModel
{
public:
    // Loads a new model through the media manager and replaces the current one; its texture name becomes
    // "(default)". A failed load raises before anything is replaced.
    void Load(const std::string& modelFile);
    // Gives the current model the texture of that file. A failed load raises before the model lets go of its
    // texture.
    void SetTexture(const std::string& textureFile);
    void Render() const;
    // The current model as an animated model, or null (no model, or one that does not animate).
    CAnimatedModel* Animated() const;

    const std::string& ModelFile() const { return m_ModelFile; }
    const std::string& TextureName() const { return m_TextureName; }
    // The names shown before anything is loaded.
    void SetNames(const std::string& modelFile, const std::string& textureName);

private:
    CSmartPtr<CModel, CResourcePolicy> m_Model;
    std::string m_ModelFile;
    std::string m_TextureName;
};

} // namespace Orna::Samples
