// Frame time of the 198-frame player model drawn animated, beside the same model standing still, in one run.
//
// The engine's way (AnimatedDraw/CPU): a CAnimatedModel loaded from the file plays its "stand" animation, each frame
// advanced by a 60th of a second, so that every frame writes a new interpolated pose into its vertex buffer; the
// limit is the same model stopped on frame 0. The other place the interpolation could run (AnimatedDraw/
// VertexProgram): every key frame decoded once into buffer objects of its own, and each frame a vertex program of
// our Cg layer blends the two frames of the pose, drawn with raw OpenGL in the engine's frame; measured against the
// same still model, so that the two ratios compare. Each benchmark iteration runs FRAMES frames of each in turns.
#include "BenchModels.h"
#include "NormalTable.h"
#include "OrnaBench.h"
#include "OrnaBenchEngine.h"
#include "OrnaBenchScene.h"
#include "OrnaRawGL.h"

#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaSmartPtr.h>
#include <OrnaCg/Cg.h>
#include <OrnaCg/CgGL.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

using namespace Orna;
using namespace Orna::Bench;

namespace {

const int FRAMES = 10;
const double TARGET = 1.05;
const double FRAME_MILLISECONDS = 1000.0 / 60;
// The player model is 50 units across; the benchmark scene's camera looks at a mesh about 2 units across.
const float MODEL_SCALE = 0.04f;

const char* const BLEND_PROGRAM = R"(
struct VertexOut
{
    float4 position : POSITION;
    float4 color : COLOR0;
    float2 uv : TEXCOORD0;
};

VertexOut main(float4 position : POSITION, float3 normal : NORMAL, float4 color : COLOR0, float2 uv : TEXCOORD0,
               float3 nextPosition : TEXCOORD1, float3 nextNormal : TEXCOORD2, uniform float4x4 ModelViewProj,
               uniform float Blend)
{
    VertexOut OUT;
    float3 blended = lerp(position.xyz, nextPosition, Blend);
    float3 n = normalize(lerp(normal, nextNormal, Blend));
    OUT.position = mul(ModelViewProj, float4(blended, 1));
    OUT.color = float4(color.rgb, color.a * saturate(1 + 0.001 * n.z));
    OUT.uv = uv;
    return OUT;
}
)";

// The player model with every key frame decoded in buffer objects, drawn through the blending vertex program.
class CVertexProgramModel
{
public:
    CVertexProgramModel()
    {
        const Tests::CMD2File file = BenchMD2(MODEL_PLAYER);
        BuildBuffers(file);
        LoadProgram();
    }

    ~CVertexProgramModel() { cgDestroyContext(m_Context); }

    // The pose between key frames `first` and `second` of the file.
    void Draw(const CMatrix4& modelViewProjection, unsigned int first, unsigned int second, float blend) const
    {
        cgGLBindProgram(m_Program);
        cgGLEnableProfile(m_Profile);
        cgGLSetMatrixParameterfc(m_ModelViewProj, modelViewProjection.Data());
        const float blendValue[4] = {blend, 0, 0, 0};
        cgGLSetParameter4fv(m_Blend, blendValue);

        const GLsizei stride = 24;
        RawGL().BindBuffer(GL_ARRAY_BUFFER_ARB, m_Static);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 12, reinterpret_cast<const GLvoid*>(0));
        RawGL().ClientActiveTexture(GL_TEXTURE0_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 12, reinterpret_cast<const GLvoid*>(4));
        RawGL().BindBuffer(GL_ARRAY_BUFFER_ARB, m_Frames[first]);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(0));
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(12));
        RawGL().BindBuffer(GL_ARRAY_BUFFER_ARB, m_Frames[second]);
        for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE2_ARB})
        {
            RawGL().ClientActiveTexture(unit);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(3, GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(unit == GL_TEXTURE1_ARB ? 0 : 12));
        }
        RawGL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, m_Indices);
        glDrawElements(GL_TRIANGLES, m_IndexCount, GL_UNSIGNED_SHORT, nullptr);

        for (GLenum unit : {GL_TEXTURE2_ARB, GL_TEXTURE1_ARB, GL_TEXTURE0_ARB})
        {
            RawGL().ClientActiveTexture(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        cgGLUnbindProgram(m_Profile);
        cgGLDisableProfile(m_Profile);
    }

private:
    void BuildBuffers(const Tests::CMD2File& file)
    {
        struct TStatic
        {
            std::uint32_t Color;
            float U, V;
        };
        std::vector<TStatic> statics;
        std::vector<unsigned short> indices;
        for (std::size_t t = 0; t < file.Triangles.size(); ++t)
            for (int k = 0; k < 3; ++k)
            {
                const Tests::TMD2TexCoord& st = file.TexCoords[file.Triangles[t].TexCoords[k]];
                statics.push_back({0xFFFFFFFFu, st.S / 256.0f, st.T / 128.0f});
                indices.push_back(static_cast<unsigned short>(3 * t + 2 - k));
            }
        m_Static = RawBuffer(GL_ARRAY_BUFFER_ARB, statics.data(), statics.size() * sizeof(TStatic));
        m_Indices = RawBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, indices.data(), indices.size() * 2);
        m_IndexCount = static_cast<GLsizei>(indices.size());
        m_Frames.push_back(FrameBuffer(file, file.Vertices, file.Scale, file.Translate));
        for (const Tests::TMD2Frame& frame : file.MoreFrames)
            m_Frames.push_back(FrameBuffer(file, frame.Vertices, frame.Scale, frame.Translate));
    }

    // The decoded positions and normals of one key frame at every corner.
    static GLuint FrameBuffer(const Tests::CMD2File& file, const std::vector<Tests::TFileVertex>& vertices,
                              const float (&scale)[3], const float (&translate)[3])
    {
        std::vector<float> corners;
        for (const Tests::TMD2Triangle& triangle : file.Triangles)
            for (std::uint16_t index : triangle.Vertices)
            {
                const Tests::TFileVertex& vertex = vertices[index];
                const unsigned char coordinates[3] = {vertex.X, vertex.Y, vertex.Z};
                for (int axis = 0; axis < 3; ++axis)
                    corners.push_back(coordinates[axis] * scale[axis] + translate[axis]);
                for (int axis = 0; axis < 3; ++axis)
                    corners.push_back(NORMAL_TABLE[vertex.Normal][axis]);
            }
        return RawBuffer(GL_ARRAY_BUFFER_ARB, corners.data(), corners.size() * sizeof(float));
    }

    void LoadProgram()
    {
        std::ofstream("blend.vcg") << BLEND_PROGRAM;
        m_Context = cgCreateContext();
        m_Profile = cgGLGetLatestProfile(CG_GL_VERTEX);
        m_Program = cgCreateProgramFromFile(m_Context, CG_SOURCE, "blend.vcg", m_Profile, "main", nullptr);
        if (!m_Program)
            throw std::runtime_error(std::string("the blending program does not compile: ") +
                                     cgGetLastListing(m_Context));
        cgGLLoadProgram(m_Program);
        m_ModelViewProj = cgGetNamedParameter(m_Program, "ModelViewProj");
        m_Blend = cgGetNamedParameter(m_Program, "Blend");
    }

    GLuint m_Static = 0;
    GLuint m_Indices = 0;
    GLsizei m_IndexCount = 0;
    std::vector<GLuint> m_Frames;
    CGcontext m_Context = nullptr;
    CGprofile m_Profile = CG_PROFILE_UNKNOWN;
    CGprogram m_Program = nullptr;
    CGparameter m_ModelViewProj = nullptr;
    CGparameter m_Blend = nullptr;
};

enum TMode
{
    STILL,
    CPU,
    VERTEX_PROGRAM
};

// Draws the player model every frame in the mode of the moment, turning as the frame benchmarks' meshes do.
class CAnimationApp : public IRenderApp
{
public:
    void OnInit() override
    {
        Tests::SaveBytes("player.md2", BenchMD2(MODEL_PLAYER).Bytes());
        m_Model = CSmartPtr<CModel, CResourcePolicy>(
            CMediaManager::Instance().LoadMediaFromFile<CModel>(CFile("player.md2")));
        m_pAnimated = dynamic_cast<CAnimatedModel*>(m_Model.Get());
        if (!m_pAnimated)
            throw std::runtime_error("the MD2 loader made no animated model");
        m_VertexProgram = std::make_unique<CVertexProgramModel>();
        m_Projection = Projection(CBenchEngine::WIDTH, CBenchEngine::HEIGHT);
    }

    void SetMode(TMode mode)
    {
        if (mode == CPU && m_Mode != CPU)
            m_pAnimated->Play("stand", true);
        if (mode != CPU)
            m_pAnimated->Stop();
        m_Mode = mode;
    }

    void OnUpdate() override {}

    void OnRender() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        CMatrix4 scale;
        scale(0, 0) = scale(1, 1) = scale(2, 2) = MODEL_SCALE;
        const CMatrix4 modelView = scale * View(m_Frame++);
        renderSystem.LoadMatrix(MAT_PROJECTION, m_Projection);
        renderSystem.LoadMatrix(MAT_MODELVIEW, modelView);
        m_Seconds += FRAME_MILLISECONDS / 1000;
        if (m_Mode == CPU)
            m_pAnimated->Advance(FRAME_MILLISECONDS);
        if (m_Mode == VERTEX_PROGRAM)
            DrawWithVertexProgram(modelView * m_Projection);
        else
            m_Model->Render();
    }

    void OnShutdown() override {}

private:
    // The "stand" animation's pose at the time reached: its 40 frames at 10 a second, looping.
    void DrawWithVertexProgram(const CMatrix4& modelViewProjection)
    {
        const double frames = std::fmod(m_Seconds * 10, 40);
        const unsigned int first = static_cast<unsigned int>(frames);
        m_VertexProgram->Draw(modelViewProjection, first, (first + 1) % 40, static_cast<float>(frames - first));
    }

    CSmartPtr<CModel, CResourcePolicy> m_Model;
    CAnimatedModel* m_pAnimated = nullptr;
    std::unique_ptr<CVertexProgramModel> m_VertexProgram;
    CMatrix4 m_Projection;
    TMode m_Mode = STILL;
    int m_Frame = 0;
    double m_Seconds = 0;
};

CAnimationApp& App()
{
    static CAnimationApp app;
    static const bool attached = (CBenchEngine::Instance().Attach(app), true);
    static_cast<void>(attached);
    return app;
}

void AnimatedDraw(benchmark::State& state, TMode mode)
{
    CAnimationApp& app = App();
    CBenchEngine& engine = CBenchEngine::Instance();
    MeasureAgainstLimit(
        state, TARGET,
        [&] {
            app.SetMode(mode);
            engine.RunFrames(FRAMES);
        },
        [&] {
            app.SetMode(STILL);
            engine.RunFrames(FRAMES);
        });
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

} // namespace

BENCHMARK_CAPTURE(AnimatedDraw, CPU, CPU)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AnimatedDraw, VertexProgram, VERTEX_PROGRAM)->UseRealTime()->Unit(benchmark::kMillisecond);
