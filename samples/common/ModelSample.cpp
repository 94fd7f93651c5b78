/*
 * Holds one model that console commands can replace while the sample runs, and draws it at
 * placements the derived class chooses. Each replacement ends in ModelChanged, where the derived
 * class can refresh what depends on the model.
 */
#include "ModelSample.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaRenderSystem.h>

namespace Orna::Samples {

CModelSample::CModelSample(const TSampleSettings& settings, float eyeDistance)
    : CSampleFrame(settings), m_EyeDistance(eyeDistance)
{
}

void CModelSample::Load(const std::string& modelFile, const std::string& textureFile)
{
    // The model goes first because it brings the texture its file names, which would replace one
    // set earlier. ModelChanged therefore runs twice, the first time with that texture still in
    // place.
    LoadModel(modelFile);
    LoadTexture(textureFile);
}

void CModelSample::LoadModel(const std::string& modelFile)
{
    m_Model.Load(modelFile);
    ModelChanged();
}

void CModelSample::LoadTexture(const std::string& textureFile)
{
    m_Model.SetTexture(textureFile);
    ModelChanged();
}

void CModelSample::SetModelView()
{
    const CVector3<float> eye(0, 0, -m_EyeDistance);
    // The target is one unit ahead of the eye, not the origin, so the view direction stays +z even
    // for an eye distance of 0.
    m_View = UprightMatrix() * CMatrix4::MakeLookAt(eye, eye + CVector3<float>(0, 0, 1), CVector3<float>(0, 1, 0));
    m_Projection = SampleProjection(m_pRenderTarget->GetWidth(), m_pRenderTarget->GetHeight());
}

void CModelSample::RegisterModelCommands()
{
    CConsole& console = CConsole::Instance();
    console.RegisterCommand("load", Console::Bind(&CModelSample::Load, *this), "load <modelfile> <texturefile>");
    console.RegisterCommand("loadmodel", Console::Bind(&CModelSample::LoadModel, *this), "loadmodel <modelfile>");
    console.RegisterCommand("loadtexture", Console::Bind(&CModelSample::LoadTexture, *this),
                            "loadtexture <texturefile>");
}

std::string CModelSample::ModelInfo() const
{
    return "Model: " + m_Model.ModelFile() + "\nTexture: " + m_Model.TextureName();
}

void CModelSample::DrawModel(const CMatrix4& placement)
{
    IRenderSystem& renderSystem = *GetRenderSystem();
    renderSystem.PushMatrix(MAT_MODELVIEW);
    renderSystem.MultMatrix(MAT_MODELVIEW, placement);
    m_Model.Render();
    renderSystem.PopMatrix(MAT_MODELVIEW);
}

} // namespace Orna::Samples
