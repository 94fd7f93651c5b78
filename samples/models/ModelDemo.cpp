// ModelDemo: one model turning about its up axis; "load", "loadmodel" and "loadtexture" replace it from the
// console.
#include "SampleFrame.h"
#include "SampleModel.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaRenderSystem.h>

using namespace Orna;
using namespace Orna::Samples;

namespace {

class CSampleApp : public CSampleFrame
{
public:
    CSampleApp()
        : CSampleFrame({{"Textures", "Fonts", "Models"},
                        CColor(255, 255, 255),
                        true,
                        "Current FPS: \nAverage FPS: \nBest FPS: \n Worst FPS:"
                        "\n\nF1 / F2 to show / hide the console, escape to exit"})
    {
    }

    // "load <modelfile> <texturefile>"
    void Load(const std::string& modelFile, const std::string& textureFile)
    {
        LoadModel(modelFile);
        LoadTexture(textureFile);
    }

    // "loadmodel <modelfile>"
    void LoadModel(const std::string& modelFile)
    {
        m_Model.Load(modelFile);
        SetInfoText("Model: " + modelFile + "\nTexture: (default)");
    }

    // "loadtexture <texturefile>"
    void LoadTexture(const std::string& textureFile)
    {
        m_Model.SetTexture(textureFile);
        SetInfoText("Model: " + m_Model.ModelFile() + "\nTexture: " + textureFile);
    }

private:
    void BuildScene() override
    {
        m_View = UprightMatrix() *
                 CMatrix4::MakeLookAt(CVector3<float>(0, 0, -40), CVector3<float>(0, 0, -39), CVector3<float>(0, 1, 0));
        m_Projection = SampleProjection(m_pRenderTarget->GetWidth(), m_pRenderTarget->GetHeight());
    }

    std::string InitialInfoText() override
    {
        m_Model.SetNames("newcyb.md2", "newcyb.tga");
        return "Model: " + m_Model.ModelFile() + "\nTexture: " + m_Model.TextureName();
    }

    void AfterFrame() override
    {
        CConsole& console = CConsole::Instance();
        console.RegisterCommand("load", Console::Bind(&CSampleApp::Load, *this), "load <modelfile> <texturefile>");
        console.RegisterCommand("loadmodel", Console::Bind(&CSampleApp::LoadModel, *this), "loadmodel <modelfile>");
        console.RegisterCommand("loadtexture", Console::Bind(&CSampleApp::LoadTexture, *this),
                                "loadtexture <texturefile>");
        LoadModel("newcyb.md2");
        LoadTexture("newcyb.tga");
    }

    void Animate(double time) override { m_Rotation = CMatrix4::MakeRotationZ(TurnAngle(time, 1500)); }

    void DrawScene() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.PushMatrix(MAT_MODELVIEW);
        renderSystem.MultMatrix(MAT_MODELVIEW, m_Rotation);
        m_Model.Render();
        renderSystem.PopMatrix(MAT_MODELVIEW);
    }

    CSampleModel m_Model;
    CMatrix4 m_Rotation;
};

} // namespace

int main()
{
    return RunSample<CSampleApp>("ORNA Sample: ModelLoader");
}
