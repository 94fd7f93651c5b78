// ShaderDemo: a model drawn twice, on the right through a pair of vertex and pixel programs that "next" cycles
// through, on the left with the fixed pipeline; the two copies turn in opposite directions.
#include "ModelSample.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaShader.h>

#include <cmath>

using namespace Orna;
using namespace Orna::Samples;

namespace {

const char* const SHADERS[] = {"negative", "scale", "grey", "simple", "none"};
constexpr int SHADER_COUNT = 5;

class CSampleApp : public CModelSample
{
public:
    CSampleApp() : CModelSample({{"Textures", "Fonts", "Models", "Shaders"}, CColor(0, 0, 0), true, "\n\n\n\n\n\n"}, 50)
    {
    }

    // "nextshaders" and "next": the next pair of programs of the list; "none" is the fixed pipeline. A pair is
    // used whole or not at all: when one of its programs fails to load, the error goes to the console and the
    // shaded copy is drawn with the fixed pipeline until a pair loads.
    std::string NextShaders()
    {
        m_ShaderIndex = (m_ShaderIndex + 1) % SHADER_COUNT;
        const std::string name = SHADERS[m_ShaderIndex];
        m_VertexShader.Unload();
        m_PixelShader.Unload();
        if (name != "none")
        {
            try
            {
                m_VertexShader.LoadFromFile(name + ".vcg");
                m_PixelShader.LoadFromFile(name + ".pcg");
            }
            catch (...)
            {
                m_VertexShader.Unload();
                m_PixelShader.Unload();
                throw;
            }
        }
        return "Shaders: " + name;
    }

private:
    void BuildScene() override
    {
        GetRenderSystem()->SetClearColor(CColor(150, 150, 150));
        SetModelView();
        m_LightDirection = CVector3<float>(1, 0, 0.5f).Normalized();
    }

    void AfterSearchPaths() override
    {
        m_ShaderIndex = -1;
        NextShaders();
    }

    void AfterFrame() override
    {
        RegisterModelCommands();
        CConsole& console = CConsole::Instance();
        console.RegisterCommand("nextshaders", Console::Bind(&CSampleApp::NextShaders, *this), "nextshaders");
        console.RegisterCommand("next", Console::Bind(&CSampleApp::NextShaders, *this), "next");
        Load("tekkblade.md2", "tekkblade.pcx");
    }

    void Animate(double time) override
    {
        m_ShadedRotation = CMatrix4::MakeRotationZ(TurnAngle(time, 1500));
        m_FixedRotation = CMatrix4::MakeRotationZ(-TurnAngle(time, 1500));
    }

    void UpdateInfoText() override { SetInfoText(ModelInfo() + "\nShaders: " + SHADERS[m_ShaderIndex]); }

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

        DrawModel(m_FixedRotation * CMatrix4::MakeTranslation(0, 25, 0));
    }

    void SetShaderParameters(IRenderSystem& renderSystem)
    {
        // "none" and a pair that failed to load leave both programs empty, with no parameters to take.
        if (!m_VertexShader.GetShader() || !m_PixelShader.GetShader())
            return;
        const std::string name = SHADERS[m_ShaderIndex];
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
