// CModelSample: what ModelDemo and ShaderDemo share, an MD2 model turned upright and seen from in front, which the
// console commands "load", "loadmodel" and "loadtexture" replace.
//
// A command whose file fails to load raises before anything is replaced: the console shows the error and the
// model, its texture and the names shown stay as they were.
#pragma once

#include "SampleFrame.h"
#include "SampleModel.h"

namespace Orna::Samples {

class CModelSample : public CSampleFrame
{
public:
    // "load <modelfile> <texturefile>": the model, then its texture.
    void Load(const std::string& modelFile, const std::string& textureFile);
    // "loadmodel <modelfile>": the model with the texture its file names.
    void LoadModel(const std::string& modelFile);
    // "loadtexture <texturefile>": another texture for the current model.
    void LoadTexture(const std::string& textureFile);

protected:
    CModelSample(const TSampleSettings& settings, float eyeDistance);

    // The view of the upright model from the eye distance, and the samples' projection.
    void SetModelView();
    void RegisterModelCommands();
    // After a command has replaced the model or its texture.
    virtual void ModelChanged() {}
    // "Model: <file>\nTexture: <name>".
    std::string ModelInfo() const;
    // Draws the model placed by `placement`, between a push and a pop of the model-view matrix.
    void DrawModel(const CMatrix4& placement);

    CSampleModel m_Model;

private:
    float m_EyeDistance;
};

} // namespace Orna::Samples
