// Cg programs through the real root and OpenGL plug-in: the profiles of the start-up, programs loaded with
// CShader and bound to each stage with the other stage fixed, their parameters, the way back to the fixed
// pipeline and the refusal of a program bound to the wrong stage, all checked on frames read back.
#include "GLScene.h"
#include "OrnaTestDisplay.h"
#include "OrnaTestFiles.h"

#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaShader.h>
#include <Orna/OrnaSmartPtr.h>

#include <functional>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int WIDTH = 160;
const unsigned int HEIGHT = 120;
const CColor BACKGROUND(0x00, 0x00, 0xFF);
// SetDeclaration makes it the current colour, which vertices without a colour of their own take.
const CColor VERTEX_COLOR(0xFF, 0xFF, 0xFF);
const CColor TINT(0x00, 0xFF, 0x00);

// Where the fixed pipeline draws the quad, and where the vertex program's matrix moves it.
const TRegion FIXED = {20, 10, 40, 40};
const unsigned int MOVE_X = 80;
const unsigned int MOVE_Y = 50;
const TRegion MOVED = {FIXED.Left + MOVE_X, FIXED.Top + MOVE_Y, FIXED.Width, FIXED.Height};

const char* const MOVE_PROGRAM = "void main(float4 position : POSITION, float4 color : COLOR0,\n"
                                 "          uniform float4x4 ModelViewProj,\n"
                                 "          out float4 oPosition : POSITION, out float4 oColor : COLOR0)\n"
                                 "{\n"
                                 "    oPosition = mul(ModelViewProj, position);\n"
                                 "    oColor = color;\n"
                                 "}\n";

const char* const TINT_PROGRAM = "float4 main(uniform float4 Tint) : COLOR\n"
                                 "{\n"
                                 "    return Tint;\n"
                                 "}\n";

typedef CVector3<float> TVertex;

const TDeclarationElement POSITION_ONLY[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3}};

// The pixels well inside a drawn region, away from the edges the rasteriser decides.
TRegion Inside(const TRegion& region)
{
    return {region.Left + 2, region.Top + 2, region.Width - 4, region.Height - 4};
}

// Calls the test's scene setup at the start of the frame loop and its drawing in every frame.
class CShaderApp : public CTestApp
{
public:
    CShaderApp(std::function<void()> init, std::function<void()> draw)
        : m_Init(std::move(init)), m_Draw(std::move(draw))
    {
    }

protected:
    void Init() override
    {
        SetUpPixelScene(*GetRenderSystem(), WIDTH, HEIGHT, BACKGROUND);
        m_Init();
    }

    void Draw() override { m_Draw(); }

private:
    std::function<void()> m_Init;
    std::function<void()> m_Draw;
};

class GLShaders : public CDisplayTest
{
protected:
    GLShaders()
    {
        WriteFile("move.vcg", MOVE_PROGRAM);
        WriteFile("tint.pcg", TINT_PROGRAM);
        Open();
    }

    // Opens the window and makes the quad's buffers in its context.
    void Open()
    {
        OpenWindow(WIDTH, HEIGHT);
        IRenderSystem& renderSystem = RenderSystem();
        const float left = static_cast<float>(FIXED.Left);
        const float top = static_cast<float>(FIXED.Top);
        const float right = left + FIXED.Width;
        const float bottom = top + FIXED.Height;
        const TVertex strip[] = {{left, top, 0}, {right, top, 0}, {left, bottom, 0}, {right, bottom, 0}};
        m_Quad = renderSystem.CreateVertexBuffer<TVertex>(4, 0, strip);
        m_Declaration = CSmartPtr<IDeclaration>(renderSystem.CreateDeclaration(POSITION_ONLY, 1));
    }

    // Closes the window after releasing what belongs to its context.
    void Close()
    {
        m_Quad = CBuffer<TVertex>();
        m_Declaration = CSmartPtr<IDeclaration>();
        RenderSystem().Shutdown();
    }

    void DrawQuad()
    {
        IRenderSystem& renderSystem = RenderSystem();
        renderSystem.SetDeclaration(m_Declaration.Get());
        renderSystem.SetVB(0, m_Quad.GetBuffer(), sizeof(TVertex), 0, 3);
        renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 0, 2);
    }

    void SetMoveMatrix()
    {
        m_Vertex.SetParameter("ModelViewProj", Move() * CMatrix4::MakePixelProjection(WIDTH, HEIGHT));
    }
    void SetTint() { m_Pixel.SetParameter("Tint", TINT); }

    static CMatrix4 Move()
    {
        return CMatrix4::MakeTranslation(static_cast<float>(MOVE_X), static_cast<float>(MOVE_Y), 0);
    }

    // The second of two frames, so that nothing of the window's first showing is left.
    CFrame DrawFrames(std::function<void()> init, std::function<void()> draw)
    {
        CShaderApp app(std::move(init), std::move(draw));
        return SecondFrame(app);
    }

    CShader m_Vertex;
    CShader m_Pixel;

private:
    CBuffer<TVertex> m_Quad;
    CSmartPtr<IDeclaration> m_Declaration;
};

TEST_F(GLShaders, StartUp_ReportsBothStagesAndTakesTheContextsProfiles)
{
    const CRenderSystemCapabilities& capabilities = *RenderSystem().GetCapabilities();

    EXPECT_TRUE(capabilities.HasCapability(CAP_VERTEX_SHADER));
    EXPECT_TRUE(capabilities.HasCapability(CAP_PIXEL_SHADER));
    EXPECT_TRUE(Logged("* Vertex programs (vertex shaders) : arbvp1"));
    EXPECT_TRUE(Logged("* Fragment programs (pixel shaders): arbfp1"));
    EXPECT_EQ(CG_PROFILE_GLSLV, RenderSystem().GetShaderProfile(SHADER_VERTEX));
    EXPECT_EQ(CG_PROFILE_GLSLF, RenderSystem().GetShaderProfile(SHADER_PIXEL));
    EXPECT_EQ(nullptr, RenderSystem().GetShaderOptions(SHADER_VERTEX)[0]);
    EXPECT_EQ(nullptr, RenderSystem().GetShaderOptions(SHADER_PIXEL)[0]);
}

// When the programs' parameters are set.
enum TParameterTime
{
    AT_INIT,        // once, before the frame loop binds anything
    BEFORE_BINDING, // in every frame, before the program is bound
    AFTER_BINDING   // in every frame, after it is bound
};

TEST_F(GLShaders, Programs_RunWithTheOtherStageFixedAndTakeTheirParameters)
{
    const struct
    {
        const char* Name;
        bool Vertex;
        bool Pixel;
        TParameterTime Time;
    } cases[] = {
        {"vertex program, fixed fragment stage", true, false, AFTER_BINDING},
        {"fragment program, fixed vertex stage", false, true, AFTER_BINDING},
        {"both programs", true, true, AFTER_BINDING},
        {"both programs, parameters before binding", true, true, BEFORE_BINDING},
        {"both programs, parameters before the frames", true, true, AT_INIT},
    };
    for (const auto& test : cases)
    {
        // Fresh programs, whose parameters no earlier case has set.
        m_Vertex.LoadFromFile("move.vcg");
        m_Pixel.LoadFromFile("tint.pcg");
        auto setParameters = [&] {
            if (test.Vertex)
                SetMoveMatrix();
            if (test.Pixel)
                SetTint();
        };
        const CFrame frame = DrawFrames(
            [&] {
                if (test.Time == AT_INIT)
                    setParameters();
            },
            [&] {
                IRenderSystem& renderSystem = RenderSystem();
                if (test.Time == BEFORE_BINDING)
                    setParameters();
                renderSystem.SetVertexShader(test.Vertex ? m_Vertex.GetShader() : nullptr);
                renderSystem.SetPixelShader(test.Pixel ? m_Pixel.GetShader() : nullptr);
                if (test.Time == AFTER_BINDING)
                    setParameters();
                DrawQuad();
                renderSystem.SetVertexShader(nullptr);
                renderSystem.SetPixelShader(nullptr);
            });

        const TRegion drawn = test.Vertex ? MOVED : FIXED;
        const TRegion empty = test.Vertex ? FIXED : MOVED;
        EXPECT_TRUE(RegionHasColor(frame, Inside(drawn), test.Pixel ? TINT : VERTEX_COLOR)) << test.Name;
        EXPECT_TRUE(RegionHasColor(frame, empty, BACKGROUND)) << test.Name;
        m_Vertex.Unload();
        m_Pixel.Unload();
    }
}

TEST_F(GLShaders, Unbinding_ReturnsTheStageToTheFixedPipeline)
{
    m_Vertex.LoadFromFile("move.vcg");
    m_Pixel.LoadFromFile("tint.pcg");
    // The quad through the vertex program lands moved; after unbinding, the fixed matrices put it in place.
    CFrame frame = DrawFrames([&] { SetMoveMatrix(); },
                              [&] {
                                  RenderSystem().SetVertexShader(m_Vertex.GetShader());
                                  DrawQuad();
                                  RenderSystem().SetVertexShader(nullptr);
                                  DrawQuad();
                              });
    EXPECT_TRUE(RegionHasColor(frame, Inside(MOVED), VERTEX_COLOR));
    EXPECT_TRUE(RegionHasColor(frame, Inside(FIXED), VERTEX_COLOR));

    // The quad through the fragment program is tinted; after unbinding, the moved one has its vertex colour.
    frame = DrawFrames([&] { SetTint(); },
                       [&] {
                           IRenderSystem& renderSystem = RenderSystem();
                           renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
                           renderSystem.SetPixelShader(m_Pixel.GetShader());
                           DrawQuad();
                           renderSystem.SetPixelShader(nullptr);
                           renderSystem.LoadMatrix(MAT_MODELVIEW, Move());
                           DrawQuad();
                       });
    EXPECT_TRUE(RegionHasColor(frame, Inside(FIXED), TINT));
    EXPECT_TRUE(RegionHasColor(frame, Inside(MOVED), VERTEX_COLOR));
}

TEST_F(GLShaders, ProgramOfTheOtherStage_IsRefusedAndTheStageKeepsItsProgram)
{
    m_Vertex.LoadFromFile("move.vcg");
    m_Pixel.LoadFromFile("tint.pcg");
    const struct
    {
        bool VertexStage;
        const char* Function;
        const char* Message;
        TRegion Drawn;
        CColor Color;
    } cases[] = {
        {true, "COGLRenderSystem::SetVertexShader", "Incorrect shader type (Pixel Shader)", MOVED, VERTEX_COLOR},
        {false, "COGLRenderSystem::SetPixelShader", "Incorrect shader type (Vertex Shader)", FIXED, TINT},
    };
    for (const auto& test : cases)
    {
        std::string message = "no exception";
        std::string logged;
        const CFrame frame = DrawFrames(
            [&] {
                SetMoveMatrix();
                SetTint();
            },
            [&] {
                IRenderSystem& renderSystem = RenderSystem();
                const IShaderBase* own = test.VertexStage ? m_Vertex.GetShader() : m_Pixel.GetShader();
                const IShaderBase* other = test.VertexStage ? m_Pixel.GetShader() : m_Vertex.GetShader();
                auto bind = [&](const IShaderBase* shader) {
                    test.VertexStage ? renderSystem.SetVertexShader(shader) : renderSystem.SetPixelShader(shader);
                };
                bind(own);
                try
                {
                    bind(other);
                }
                catch (const CException& e)
                {
                    message = e.what();
                    logged = Log().Entries().back();
                }
                DrawQuad();
                bind(nullptr);
            });

        EXPECT_EQ(0u, message.rfind("Error OpenGL: " + std::string(test.Message) + "\n", 0)) << message;
        const std::string shortText = "EXCEPTION COGLException in " + std::string(test.Function) + " --> " +
                                      test.Message + " (OrnaOGLRenderSystem, L";
        EXPECT_EQ(0u, logged.rfind(shortText, 0)) << logged;
        EXPECT_TRUE(RegionHasColor(frame, Inside(test.Drawn), test.Color)) << test.Function;
    }
}

TEST_F(GLShaders, NewContextAfterShutdown_TakesTheProfilesAndRunsPrograms)
{
    Close();
    Open();
    m_Vertex.LoadFromFile("move.vcg");

    EXPECT_EQ(CG_PROFILE_GLSLV, RenderSystem().GetShaderProfile(SHADER_VERTEX));
    EXPECT_EQ(CG_PROFILE_GLSLF, RenderSystem().GetShaderProfile(SHADER_PIXEL));
    const CFrame frame = DrawFrames([&] { SetMoveMatrix(); },
                                    [&] {
                                        RenderSystem().SetVertexShader(m_Vertex.GetShader());
                                        DrawQuad();
                                        RenderSystem().SetVertexShader(nullptr);
                                    });
    EXPECT_TRUE(RegionHasColor(frame, Inside(MOVED), VERTEX_COLOR));
    EXPECT_TRUE(RegionHasColor(frame, FIXED, BACKGROUND));
}

} // namespace
