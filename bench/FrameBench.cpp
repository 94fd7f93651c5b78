// Frame time of the engine's loop beside a raw GLX + VBO program of our own that draws the same buffers in the
// same state and the same window: an empty frame, a cube, spheres of 1k, 4k and 20k triangles in one indexed draw,
// the 20k sphere textured, and the 20k sphere with its back faces culled beside a raw program that culls.
//
// Each benchmark iteration runs FRAMES frames of each program in turns; the ratio is the engine's time over the
// raw program's.
#include "OrnaBench.h"
#include "OrnaBenchEngine.h"
#include "OrnaBenchScene.h"
#include "OrnaRawGL.h"
#include "OrnaRawProgram.h"

#include <Orna/OrnaModel.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaSmartPtr.h>

#include <memory>

using namespace Orna;
using namespace Orna::Bench;

namespace {

const int FRAMES = 10;
const double TARGET = 1.03;

struct TLook
{
    bool Textured;
    bool Culled;
};

// The engine's side: the application a program of the engine would write, drawing a model every frame.
class CModelApp : public IRenderApp
{
public:
    CModelApp(const TMesh* pMesh, TLook Look) : m_pMesh(pMesh), m_Look(Look) {}

    void OnInit() override
    {
        if (!m_pMesh)
            return;
        CImage checker = CheckerImage();
        m_Model = CSmartPtr<CModel, CResourcePolicy>(new CModel(
            m_pMesh->Vertices.data(), static_cast<unsigned long>(m_pMesh->Vertices.size()), m_pMesh->Indices.data(),
            static_cast<unsigned long>(m_pMesh->Indices.size()), m_Look.Textured ? &checker : nullptr));
        m_Projection = Projection(CBenchEngine::WIDTH, CBenchEngine::HEIGHT);
    }

    void OnUpdate() override {}

    void OnRender() override
    {
        if (!m_pMesh)
            return;
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.Enable(RENDER_BACKFACECULLING, m_Look.Culled);
        renderSystem.LoadMatrix(MAT_PROJECTION, m_Projection);
        renderSystem.LoadMatrix(MAT_MODELVIEW, View(m_Frame++));
        m_Model->Render();
    }

    void OnShutdown() override {}

private:
    const TMesh* m_pMesh;
    TLook m_Look;
    CSmartPtr<CModel, CResourcePolicy> m_Model;
    CMatrix4 m_Projection;
    int m_Frame = 0;
};

// The raw program's side: the mesh in buffer objects of its own, its arrays and texture set once.
void PrepareRawMesh(const TMesh& Mesh, TLook Look)
{
    RawBuffer(GL_ARRAY_BUFFER_ARB, Mesh.Vertices.data(), Mesh.Vertices.size() * sizeof(CModel::TVertex));
    RawBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, Mesh.Indices.data(), Mesh.Indices.size() * sizeof(unsigned short));

    const GLsizei stride = sizeof(CModel::TVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(0));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(12));
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const GLvoid*>(24));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const GLvoid*>(28));

    if (Look.Textured)
    {
        RawTexture(CheckerImage());
        glEnable(GL_TEXTURE_2D);
    }
    if (Look.Culled)
        glEnable(GL_CULL_FACE);
}

void Frame(benchmark::State& state, TMesh (*MakeMesh)(), TLook Look)
{
    CBenchEngine& engine = CBenchEngine::Instance();
    const std::unique_ptr<TMesh> mesh(MakeMesh ? new TMesh(MakeMesh()) : nullptr);
    CModelApp app(mesh.get(), Look);
    engine.Attach(app);

    CRawProgram raw;
    const CMatrix4 projection = Projection(CBenchEngine::WIDTH, CBenchEngine::HEIGHT);
    if (mesh)
        raw.Prepare([&] { PrepareRawMesh(*mesh, Look); });
    const auto drawRaw = [&](int frame) {
        if (!mesh)
            return;
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection.Data());
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(View(frame).Data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Indices.size()), GL_UNSIGNED_SHORT, nullptr);
    };

    MeasureAgainstLimit(
        state, TARGET, [&] { engine.RunFrames(FRAMES); }, [&] { raw.RunFrames(FRAMES, drawRaw); });
    state.SetItemsProcessed(state.iterations() * FRAMES);
}

TMesh Sphere1k()
{
    return Sphere(32, 16);
}

TMesh Sphere4k()
{
    return Sphere(64, 32);
}

TMesh Sphere20k()
{
    return Sphere(160, 64);
}

const TLook PLAIN = {false, false};

} // namespace

BENCHMARK_CAPTURE(Frame, Empty, nullptr, PLAIN)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Cube, &Cube, PLAIN)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Triangles1k, &Sphere1k, PLAIN)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Triangles4k, &Sphere4k, PLAIN)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Triangles20k, &Sphere20k, PLAIN)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Triangles20kTextured, &Sphere20k, TLook{true, false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, Triangles20kCulled, &Sphere20k, TLook{false, true})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
