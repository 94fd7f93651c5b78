// Frames drawn through the OpenGL render system and read back: clearing, buffers with a declaration, the draw
// calls' counting rules, blending and depth writes.
#include "GLScene.h"
#include "OrnaTestDisplay.h"

#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaSmartPtr.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int WIDTH = 160;
const unsigned int HEIGHT = 120;
const CColor BACKGROUND(0x00, 0x00, 0xFF);
const CColor RED(0xFF, 0x00, 0x00);
const CColor GREEN(0x00, 0xFF, 0x00);

struct TRectangle
{
    float Left, Top, Right, Bottom;
};

const TRectangle LEFT_QUAD = {20, 10, 60, 50};
const TRectangle RIGHT_QUAD = {90, 60, 140, 110};

// Corners in strip order: top left, top right, bottom left, bottom right.
void AddQuad(std::vector<TColoredVertex>& vertices, const TRectangle& r, float z, std::uint32_t color)
{
    vertices.push_back({r.Left, r.Top, z, color});
    vertices.push_back({r.Right, r.Top, z, color});
    vertices.push_back({r.Left, r.Bottom, z, color});
    vertices.push_back({r.Right, r.Bottom, z, color});
}

// Two triangles per quad, for quads of four vertices each.
std::vector<unsigned short> QuadIndices(unsigned short quads)
{
    std::vector<unsigned short> indices;
    for (unsigned short quad = 0; quad < quads; ++quad)
    {
        const unsigned short base = static_cast<unsigned short>(4 * quad);
        for (unsigned short corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<unsigned short>(base + corner));
    }
    return indices;
}

// Pixels well inside a quad, away from the edges the rasteriser decides.
TRegion Inside(const TRectangle& r)
{
    return {static_cast<unsigned int>(r.Left) + 2, static_cast<unsigned int>(r.Top) + 2,
            static_cast<unsigned int>(r.Right - r.Left) - 4, static_cast<unsigned int>(r.Bottom - r.Top) - 4};
}

// Draws the test's scene over the background in pixel coordinates.
class CSceneApp : public CTestApp
{
public:
    explicit CSceneApp(std::function<void(IRenderSystem&)> draw) : m_Draw(std::move(draw)) {}

protected:
    void Init() override { SetUpPixelScene(*GetRenderSystem(), WIDTH, HEIGHT, BACKGROUND); }

    void Draw() override { m_Draw(*GetRenderSystem()); }

private:
    std::function<void(IRenderSystem&)> m_Draw;
};

class CGLDrawTest : public CDisplayTest
{
protected:
    CGLDrawTest()
    {
        OpenWindow(WIDTH, HEIGHT);
        m_Declaration = CSmartPtr<IDeclaration>(RenderSystem().CreateDeclaration(COLORED_VERTEX, 2));
        std::vector<TColoredVertex> vertices;
        AddQuad(vertices, LEFT_QUAD, 0, Color(RED));
        AddQuad(vertices, RIGHT_QUAD, 0, Color(GREEN));
        m_TwoQuads = VertexBuffer(vertices);
        m_TwoQuadIndices = IndexBuffer(QuadIndices(2));
    }

    std::uint32_t Color(const CColor& color) { return VertexColor(RenderSystem(), color); }

    CBuffer<TColoredVertex> VertexBuffer(const std::vector<TColoredVertex>& vertices)
    {
        return RenderSystem().CreateVertexBuffer<TColoredVertex>(vertices.size(), 0, vertices.data());
    }

    CBuffer<unsigned short> IndexBuffer(const std::vector<unsigned short>& indices)
    {
        return RenderSystem().CreateIndexBuffer<unsigned short>(indices.size(), 0, indices.data());
    }

    void Bind(IRenderSystem& renderSystem, const CBuffer<TColoredVertex>& vertices)
    {
        renderSystem.SetDeclaration(m_Declaration.Get());
        renderSystem.SetVB(0, vertices.GetBuffer(), sizeof(TColoredVertex), 0, vertices.GetCount() - 1);
    }

    // The scene's second frame, so that nothing of the window's first showing is left.
    CFrame DrawScene(std::function<void(IRenderSystem&)> draw)
    {
        CSceneApp app(std::move(draw));
        return SecondFrame(app);
    }

    // A red quad on the left and a green one on the right, in one vertex buffer, with their indices.
    CBuffer<TColoredVertex> m_TwoQuads;
    CBuffer<unsigned short> m_TwoQuadIndices;

private:
    CSmartPtr<IDeclaration> m_Declaration;
};

TEST_F(CGLDrawTest, ClearColor_FillsTheWholeFrame)
{
    for (CColor color : {CColor(0x20, 0x40, 0x80), CColor(0xFF, 0xFF, 0xFF), CColor(0x00, 0x00, 0x00)})
    {
        const CFrame frame = DrawScene([color](IRenderSystem& renderSystem) {
            renderSystem.SetClearColor(color);
            renderSystem.BeginScene();
        });
        EXPECT_TRUE(RegionHasColor(frame, {0, 0, WIDTH, HEIGHT}, color, 0)) << std::hex << color.ToARGB();
    }
}

TEST_F(CGLDrawTest, IndexedTriangleList_LandsWhereTheMatricesPutIt)
{
    const CFrame frame = DrawScene([&](IRenderSystem& renderSystem) {
        renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4::MakeTranslation(10, 5, 0));
        Bind(renderSystem, m_TwoQuads);
        renderSystem.SetIB(m_TwoQuadIndices.GetBuffer(), 2);
        renderSystem.DrawIndexedPrimitives(PT_TRIANGLELIST, 0, 4);
    });

    EXPECT_TRUE(RegionHasColor(frame, Inside({30, 15, 70, 55}), RED));
    EXPECT_TRUE(RegionHasColor(frame, Inside({100, 65, 150, 115}), GREEN));
    // Where the quads would be without the translation.
    EXPECT_TRUE(RegionHasColor(frame, {20, 10, 9, 40}, BACKGROUND));
    EXPECT_TRUE(RegionHasColor(frame, {90, 60, 9, 4}, BACKGROUND));
}

TEST_F(CGLDrawTest, DrawCalls_CountPrimitivesFromTheirFirstVertexOrIndex)
{
    const std::vector<std::uint32_t> wide = {4, 5, 6, 6, 5, 7};
    CBuffer<std::uint32_t> wideIndices = RenderSystem().CreateIndexBuffer<std::uint32_t>(wide.size(), 0, wide.data());
    const auto noType = static_cast<TPrimitiveType>(6);
    struct TCase
    {
        const char* Draw;
        std::function<void(IRenderSystem&)> Call;
        bool DrawsTheRightQuad;
    };
    const TCase cases[] = {
        {"strip of 2 from vertex 4", [](IRenderSystem& r) { r.DrawPrimitives(PT_TRIANGLESTRIP, 4, 2); }, true},
        {"list of 2 from 16-bit index 6",
         [&](IRenderSystem& r) {
             r.SetIB(m_TwoQuadIndices.GetBuffer(), 2);
             r.DrawIndexedPrimitives(PT_TRIANGLELIST, 6, 2);
         },
         true},
        {"list of 2 from 32-bit index 0",
         [&](IRenderSystem& r) {
             r.SetIB(wideIndices.GetBuffer(), 4);
             r.DrawIndexedPrimitives(PT_TRIANGLELIST, 0, 2);
         },
         true},
        {"no primitive type", [noType](IRenderSystem& r) { r.DrawPrimitives(noType, 4, 2); }, false},
        {"indexed, no primitive type",
         [&](IRenderSystem& r) {
             r.SetIB(m_TwoQuadIndices.GetBuffer(), 2);
             r.DrawIndexedPrimitives(noType, 6, 2);
         },
         false},
    };
    for (const TCase& test : cases)
    {
        const CFrame frame = DrawScene([&](IRenderSystem& renderSystem) {
            Bind(renderSystem, m_TwoQuads);
            test.Call(renderSystem);
        });
        EXPECT_TRUE(RegionHasColor(frame, Inside(RIGHT_QUAD), test.DrawsTheRightQuad ? GREEN : BACKGROUND))
            << test.Draw;
        EXPECT_TRUE(RegionHasColor(frame, Inside(LEFT_QUAD), BACKGROUND)) << test.Draw;
    }
}

TEST_F(CGLDrawTest, AlphaBlending_MixesOnlyWhileEnabled)
{
    struct TCase
    {
        bool Blending;
        CColor Expected;
    };
    const TCase cases[] = {{true, CColor(0x80, 0x00, 0x7F)}, {false, CColor(0xFF, 0x00, 0x00)}};

    std::vector<TColoredVertex> vertices;
    AddQuad(vertices, LEFT_QUAD, 0, Color(CColor(0xFF, 0x00, 0x00, 0x80)));
    CBuffer<TColoredVertex> vb = VertexBuffer(vertices);
    for (const TCase& test : cases)
    {
        const CFrame frame = DrawScene([&](IRenderSystem& renderSystem) {
            renderSystem.SetupAlphaBlending(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
            renderSystem.Enable(RENDER_ALPHABLEND, test.Blending);
            Bind(renderSystem, vb);
            renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 0, 2);
        });
        EXPECT_TRUE(RegionHasColor(frame, Inside(LEFT_QUAD), test.Expected)) << "blending " << test.Blending;
    }
}

TEST_F(CGLDrawTest, BackFaceCulling_DropsClockwiseTrianglesOnlyWhileEnabled)
{
    // The left quad's corners go round counter-clockwise on the screen (its strip mirrored), the right one's
    // clockwise. Culling is off until a test case sets it, so the first case draws with the default.
    struct TCase
    {
        const char* Culling;
        std::function<void(IRenderSystem&)> Set;
        bool DrawsTheClockwiseQuad;
    };
    const TCase cases[] = {
        {"default", [](IRenderSystem&) {}, true},
        {"on", [](IRenderSystem& r) { r.Enable(RENDER_BACKFACECULLING, true); }, false},
        {"off again", [](IRenderSystem& r) { r.Enable(RENDER_BACKFACECULLING, false); }, true},
    };
    std::vector<TColoredVertex> vertices;
    AddQuad(vertices, {LEFT_QUAD.Right, LEFT_QUAD.Top, LEFT_QUAD.Left, LEFT_QUAD.Bottom}, 0, Color(RED));
    AddQuad(vertices, RIGHT_QUAD, 0, Color(GREEN));
    CBuffer<TColoredVertex> vb = VertexBuffer(vertices);
    for (const TCase& test : cases)
    {
        const CFrame frame = DrawScene([&](IRenderSystem& renderSystem) {
            test.Set(renderSystem);
            Bind(renderSystem, vb);
            renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 0, 2);
            renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 4, 2);
        });
        EXPECT_TRUE(RegionHasColor(frame, Inside(LEFT_QUAD), RED)) << test.Culling;
        EXPECT_TRUE(RegionHasColor(frame, Inside(RIGHT_QUAD), test.DrawsTheClockwiseQuad ? GREEN : BACKGROUND))
            << test.Culling;
    }
}

TEST_F(CGLDrawTest, DepthWritesOff_KeepTheDepthTest)
{
    // The red quad writes its depth; then, without depth writes, a farther green quad behind it must stay hidden,
    // while on the right a near blue quad leaves no depth behind for the yellow one drawn over it.
    std::vector<TColoredVertex> vertices;
    AddQuad(vertices, LEFT_QUAD, -0.5f, Color(RED));
    AddQuad(vertices, LEFT_QUAD, 0.5f, Color(GREEN));
    AddQuad(vertices, RIGHT_QUAD, -0.8f, Color(CColor(0x00, 0x00, 0x80)));
    AddQuad(vertices, RIGHT_QUAD, -0.6f, Color(CColor(0xFF, 0xFF, 0x00)));
    CBuffer<TColoredVertex> vb = VertexBuffer(vertices);

    const CFrame frame = DrawScene([&](IRenderSystem& renderSystem) {
        Bind(renderSystem, vb);
        renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 0, 2);
        renderSystem.Enable(RENDER_ZWRITE, false);
        for (unsigned long first : {4, 8, 12})
            renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, first, 2);
        // The next frame's clearing of the depth buffer needs depth writes.
        renderSystem.Enable(RENDER_ZWRITE, true);
    });

    EXPECT_TRUE(RegionHasColor(frame, Inside(LEFT_QUAD), RED));
    EXPECT_TRUE(RegionHasColor(frame, Inside(RIGHT_QUAD), CColor(0xFF, 0xFF, 0x00)));
}

} // namespace
