// ShaderDemo: a model drawn twice, on the right through a pair of vertex and pixel programs that "next" cycles
// through, on the left with the fixed pipeline; the two copies turn in opposite directions.
#include "SampleFrame.h"
#include "SampleModel.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaShader.h>

#include <cmath>

using namespace Orna;
using namespace Orna::Samples;

namespace {

const char* const SHADERS[] = {"negative", "scale", "grey", "simple", "none"};
constexpr int SHADER_COUNT = 5;

class CSampleApp : public CSampleFrame
{
public:
    CSampleApp() : CSampleFrame({{"Textures", "Fonts", "Models", "Shaders"}, CColor(0, 0, 0), true, "\n\n\n\n\n\n"}) {}

    void Load(const std::string& modelFile, const std::string& textureFile)
    {
        LoadModel(modelFile);
        LoadTexture(textureFile);
    }

    void LoadModel(const std::string& modelFile) { m_Model.Load(modelFile); }
    void LoadTexture(const std::string& textureFile) { m_Model.SetTexture(textureFile); }

    // "nextshaders" and "next": the next pair of programs of the list; "none" is the fixed pipeline.
    std::string NextShaders()
    {
        m_ShaderIndex = (m_ShaderIndex + 1) % SHADER_COUNT;
        const std::string name = SHADERS[m_ShaderIndex];
        if (name == "none")
        {
            m_VertexShader.Unload();
            m_PixelShader.Unload();
        }
        else
        {
            m_VertexShader.LoadFromFile(name + ".vcg");
            m_PixelShader.LoadFromFile(name + ".pcg");
        }
        return "Shaders: " + name;
    }

private:
    void BuildScene() override
    {
        GetRenderSystem()->SetClearColor(CColor(150, 150, 150));
        m_View = UprightMatrix() *
                 CMatrix4::MakeLookAt(CVector3<float>(0, 0, -50), CVector3<float>(0, 0, -49), CVector3<float>(0, 1, 0));
        m_Projection = SampleProjection(m_pRenderTarget->GetWidth(), m_pRenderTarget->GetHeight());
        m_LightDirection = CVector3<float>(1, 0, 0.5f).Normalized();
    }

    void AfterSearchPaths() override
    {
        m_ShaderIndex = -1;
        NextShaders();
    }

    void AfterFrame() override
    {
        CConsole& console = CConsole::Instance();
        console.RegisterCommand("load", Console::Bind(&CSampleApp::Load, *this), "load <modelfile> <texturefile>");
        console.RegisterCommand("loadmodel", Console::Bind(&CSampleApp::LoadModel, *this), "loadmodel <modelfile>");
        console.RegisterCommand("loadtexture", Console::Bind(&CSampleApp::LoadTexture, *this),
                                "loadtexture <texturefile>");
        console.RegisterCommand("nextshaders", Console::Bind(&CSampleApp::NextShaders, *this), "nextshaders");
        console.RegisterCommand("next", Console::Bind(&CSampleApp::NextShaders, *this), "next");
        Load("tekkblade.md2", "tekkblade.pcx");
    }

    void Animate(double time) override
    {
        m_ShadedRotation = CMatrix4::MakeRotationZ(TurnAngle(time, 1500));
        m_FixedRotation = CMatrix4::MakeRotationZ(-TurnAngle(time, 1500));
    }

    void UpdateInfoText() override
    {
        SetInfoText("Model: " + m_Model.ModelFile() + "\nTexture: " + m_Model.TextureName() +
                    "\nShaders: " + SHADERS[m_ShaderIndex]);
    }

    void DrawScene() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();

        renderSystem.PushMatrix(MAT_MODELVIEW);
        renderSystem.MultMatrix(MAT_MODELVIEW, m_ShadedRotation * CMatrix4::MakeTranslation(0, -25, 0));
        SetShaderParameters(renderSystem);
        renderSystem.SetVertexShader(m_VertexShader.GetShader());
        renderSystem.SetPixelShader(m_PixelShader.GetShader());
        m_Model.Render();
        renderSystem.SetVertexShader(nullptr);
        renderSystem.SetPixelShader(nullptr);
        renderSystem.PopMatrix(MAT_MODELVIEW);

        renderSystem.PushMatrix(MAT_MODELVIEW);
        renderSystem.MultMatrix(MAT_MODELVIEW, m_FixedRotation * CMatrix4::MakeTranslation(0, 25, 0));
        m_Model.Render();
        renderSystem.PopMatrix(MAT_MODELVIEW);
    }

    void SetShaderParameters(IRenderSystem& renderSystem)
    {
        const std::string name = SHADERS[m_ShaderIndex];
        if (name == "none")
            return;
        CMatrix4 modelView;
        renderSystem.GetMatrix(MAT_MODELVIEW, modelView);
        m_VertexShader.SetParameter("ModelViewProj", modelView * m_Projection);
        if (name == "scale")
        {
            m_VertexShader.SetParameter("ModelView", modelView);
            m_VertexShader.SetParameter("LightDir", m_LightDirection);
            m_VertexShader.SetParameter("Scale", 1.1f);
        }
        else if (name == "negative")
        {
            // A pulse between 0 and 1, computed in double precision: the millisecond count is large.
            m_PixelShader.SetParameter("Factor", static_cast<float>((std::cos(0.001 * GetTime()) + 1) / 2));
        }
    }

    CSampleModel m_Model;
    CShader m_VertexShader;
    CShader m_PixelShader;
    int m_ShaderIndex = -1;
    CVector3<float> m_LightDirection;
    CMatrix4 m_ShadedRotation;
    CMatrix4 m_FixedRotation;
};

} // namespace

int main()
{
    return RunSample<CSampleApp>("ORNA Sample: CgShaders");
}
