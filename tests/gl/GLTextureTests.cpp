// Textures on the OpenGL render system: what they show on a quad, their mipmap levels, the fall-backs when the
// render system lacks a capability, compressed formats and partial updates.
#include "OrnaTestDisplay.h"

#include "OrnaOGLTexture.h"

#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaTexture.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// The quad's 128 pixels and a border of 16 on each side, which has to stay black.
const unsigned int SIZE = 160;
const CColor RED(255, 0, 0), GREEN(0, 255, 0), BLUE(0, 0, 255), WHITE(255, 255, 255), BLACK(0, 0, 0);

// The fields follow the order and types of the declaration elements in Init, and the struct's size
// is the stride given to SetVB, so a change here needs the same change there.
struct TTexturedVertex
{
    float X, Y, Z;
    std::uint32_t Color;
    float U, V;
};

// The quad the textures are drawn on: 128 x 128 pixels from (16, 16), texture coordinates 0 to 1.
const float QUAD_LEFT = 16, QUAD_SIZE = 128;

// A region of the quad, in its own pixels.
TRegion QuadRegion(unsigned int left, unsigned int top, unsigned int width, unsigned int height)
{
    // QUAD_LEFT is the offset both ways, as the quad starts on the window's diagonal:
    // QuadRegion(20, 20, 24, 24) runs from (36, 36) to (60, 60) in the window.
    return {static_cast<unsigned int>(QUAD_LEFT) + left, static_cast<unsigned int>(QUAD_LEFT) + top, width, height};
}

// Draws m_Texture on the quad, in pixel coordinates over a black background.
class CTextureApp : public CTestApp
{
public:
    CTexture m_Texture;

protected:
    void Init() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.LoadMatrix(MAT_PROJECTION, CMatrix4::MakePixelProjection(SIZE, SIZE));
        renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
        const std::uint32_t white = static_cast<std::uint32_t>(renderSystem.ConvertColor(WHITE));
        const float l = QUAD_LEFT, r = QUAD_LEFT + QUAD_SIZE;
        // Strip order: top left, top right, bottom left, bottom right. V is 0 along the top edge,
        // so the image's first row shows there.
        const TTexturedVertex quad[4] = {
            {l, l, 0, white, 0, 0}, {r, l, 0, white, 1, 0}, {l, r, 0, white, 0, 1}, {r, r, 0, white, 1, 1}};
        m_Quad = renderSystem.CreateVertexBuffer<TTexturedVertex>(4, 0, quad);
        const TDeclarationElement elements[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                                {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                                {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}};
        m_Declaration = renderSystem.CreateDeclaration(elements, 3);
    }

    void Draw() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.SetTexture(0, m_Texture.GetTexture());
        renderSystem.SetDeclaration(m_Declaration);
        renderSystem.SetVB(0, m_Quad.GetBuffer(), sizeof(TTexturedVertex), 0, 3);
        renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 0, 2);
    }

    void Shutdown() override
    {
        // Assigning empty objects gives up the texture, the buffer and the declaration at shutdown
        // instead of leaving them to the members' destructors.
        m_Texture = CTexture();
        m_Quad = CBuffer<TTexturedVertex>();
        m_Declaration = nullptr;
    }

private:
    CBuffer<TTexturedVertex> m_Quad;
    CSmartPtr<IDeclaration> m_Declaration;
};

// An image of four blocks of one colour each: red, green on the top row; blue, white below.
CImage Quadrants(int side)
{
    CImage image(CVector2<int>(side, side), PXF_A8R8G8B8);
    const CColor colours[2][2] = {{RED, GREEN}, {BLUE, WHITE}};
    // Integer division picks the block: with a side of 4, rows 0 and 1 give 0, rows 2 and 3 give
    // 1. The index stays below 2 because x and y stay below the side.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.SetPixel(x, y, colours[2 * y / side][2 * x / side]);
    return image;
}

// Opens the window in its constructor, so a test can create textures before its application runs.
// A capability has to be removed before the texture that should miss it is created.
class GLTexture : public CDisplayTest
{
protected:
    GLTexture() { OpenWindow(SIZE, SIZE); }

    // Runs one frame of the application (its OnInit runs with the first).
    const CFrame& Frame(CTextureApp& app)
    {
        RunFrames(app, 1);
        return app.LastFrame();
    }

    // Takes a capability away from the render system, as a driver without it would report.
    void Remove(TCapability removed)
    {
        // The render system hands out a const view. The cast lets the assignment at the end
        // replace the contents of that same object, so that later queries see the reduced set.
        auto& capabilities = const_cast<CRenderSystemCapabilities&>(*RenderSystem().GetCapabilities());
        CRenderSystemCapabilities reduced;
        reduced.SetNumTextureUnits(capabilities.GetNumTextureUnits());
        reduced.SetMaxVertexProgramVersion(capabilities.GetMaxVertexProgramVersion());
        reduced.SetMaxFragmentProgramVersion(capabilities.GetMaxFragmentProgramVersion());
        // Copies what was there except the removed one. A capability that this list does not name
        // would be lost as well.
        for (TCapability capability :
             {CAP_HW_MIPMAPPING, CAP_DXT_COMPRESSION, CAP_TEX_NON_POWER_2, CAP_VERTEX_SHADER, CAP_PIXEL_SHADER})
            if (capability != removed && capabilities.HasCapability(capability))
                reduced.SetCapability(capability);
        capabilities = reduced;
    }

    // Draws the blank 8 x 8 texture once, then paints its top left and bottom right quarters white in the memory
    // copy, sends the top left quarter only and returns the next frame.
    const CFrame& PaintCornersAndSendTopLeft(CTextureApp& app)
    {
        RunFrames(app, 1);
        CImage& pixels = app.m_Texture.GetPixels();
        // White where both comparisons agree: (0, 0) and (5, 5) are white, (5, 1) and (1, 5)
        // black.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pixels.SetPixel(x, y, (x < 4) == (y < 4) ? WHITE : BLACK);
        app.m_Texture.Update(CRectangle(0, 0, 4, 4));
        return Frame(app);
    }

    // The sizes of a texture's levels, as GL reports them.
    std::vector<std::pair<int, int>> Levels(const CTexture& texture)
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<const COGLTexture*>(texture.GetTexture())->GetTextureId());
        // Stays at -1 if the query fails, and the loop then runs no round. GL's default for this
        // parameter is 1000, so the list has the right length only for a texture whose creation
        // set it to the last level.
        GLint maxLevel = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        std::vector<std::pair<int, int>> levels;
        for (GLint level = 0; level <= maxLevel; ++level)
        {
            GLint width = 0, height = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
            levels.emplace_back(width, height);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        return levels;
    }
};

// The centres of the four blocks of a Quadrants image on the quad, away from where filtering blends them.
const TRegion TOP_LEFT = QuadRegion(20, 20, 24, 24), TOP_RIGHT = QuadRegion(84, 20, 24, 24),
              BOTTOM_LEFT = QuadRegion(20, 84, 24, 24), BOTTOM_RIGHT = QuadRegion(84, 84, 24, 24);

} // namespace

TEST_F(GLTexture, ImageTexelsShowOnTheQuadTopRowFirst)
{
    CTextureApp app;
    // A texel covers 32 pixels, so filtering blends the colours between the centres of texels 1
    // and 2, at 48 and 80. The regions end at 44 or start at 84, clear of that band.
    app.m_Texture.CreateFromImage(Quadrants(4), PXF_A8R8G8B8, TEX_NOMIPMAP, "");
    const CFrame& frame = Frame(app);
    EXPECT_TRUE(RegionHasColor(frame, TOP_LEFT, RED, 3));
    EXPECT_TRUE(RegionHasColor(frame, TOP_RIGHT, GREEN, 3));
    EXPECT_TRUE(RegionHasColor(frame, BOTTOM_LEFT, BLUE, 3));
    EXPECT_TRUE(RegionHasColor(frame, BOTTOM_RIGHT, WHITE, 3));
    EXPECT_TRUE(RegionHasColor(frame, {0, 0, SIZE, 12}, BLACK, 0)) << "nothing outside the quad";
}

TEST_F(GLTexture, NearestSamplingShowsEachTexelAsABlockWhereFilteringBlendsThem)
{
    // Two texels a side, each a quarter of the quad.
    const struct
    {
        unsigned long Flags;
        bool Blocks;
    } cases[] = {{TEX_NOMIPMAP | TEX_NEAREST, true}, {TEX_NEAREST, true}, {TEX_NOMIPMAP, false}};
    for (const auto& c : cases)
    {
        CTextureApp app;
        app.m_Texture.CreateFromImage(Quadrants(2), PXF_A8R8G8B8, c.Flags, "");
        const CFrame& frame = Frame(app);
        // With filtering the blend begins at the texel's centre, 32 pixels in, so the 64 pixels of
        // the quarter cannot all be one colour at a tolerance of 0.
        EXPECT_EQ(c.Blocks, RegionHasColor(frame, QuadRegion(0, 0, 64, 64), RED, 0)) << c.Flags;
        EXPECT_EQ(c.Blocks, RegionHasColor(frame, QuadRegion(64, 64, 64, 64), WHITE, 0)) << c.Flags;
    }
}

TEST_F(GLTexture, LowerFormatsShowTheSameTexels)
{
    // Channels that are fully on or off survive the loss of bits. The tolerance of 17 equals one
    // step of a four-bit channel, 255 / 15.
    for (TPixelFormat format : {PXF_R8G8B8, PXF_A1R5G5B5, PXF_A4R4G4B4})
    {
        CTextureApp app;
        app.m_Texture.CreateFromImage(Quadrants(4), format, TEX_NOMIPMAP, "");
        const CFrame& frame = Frame(app);
        EXPECT_TRUE(RegionHasColor(frame, TOP_RIGHT, GREEN, 17)) << FormatToString(format);
        EXPECT_TRUE(RegionHasColor(frame, BOTTOM_LEFT, BLUE, 17)) << FormatToString(format);
    }
}

TEST_F(GLTexture, LuminanceTextureOfAnOddWidthIsReadRowByRow)
{
    // 5 one-byte texels per row: rows are not padded to 4 bytes.
    CImage image(CVector2<int>(5, 4), PXF_L8);
    // Two white rows over two black ones make 10 white bytes, then 10 black. Were rows read at
    // multiples of 4 bytes, the second would start at byte 8 and turn black after two texels,
    // inside the region expected to be white.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            image.SetPixel(x, y, y < 2 ? WHITE : BLACK);
    CTextureApp app;
    app.m_Texture.CreateFromImage(image, PXF_L8, TEX_NOMIPMAP, "");
    ASSERT_EQ(CVector2<int>(5, 4), app.m_Texture.GetSize()) << "the driver takes any size";
    const CFrame& frame = Frame(app);
    EXPECT_TRUE(RegionHasColor(frame, QuadRegion(40, 20, 48, 20), WHITE, 3));
    EXPECT_TRUE(RegionHasColor(frame, QuadRegion(40, 88, 48, 20), BLACK, 3));
}

// Halving rounds down and stops at 1 for each side on its own: 25 x 15 is followed by 12 x 7, and
// 3 x 1 by 1 x 1.
TEST_F(GLTexture, MipmapLevelsHalveEachSideDownToOne)
{
    const struct
    {
        CVector2<int> Size;
        unsigned long Flags;
        std::vector<std::pair<int, int>> Levels;
    } cases[] = {
        {{256, 64}, 0, {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {{100, 60}, 0, {{100, 60}, {50, 30}, {25, 15}, {12, 7}, {6, 3}, {3, 1}, {1, 1}}},
        {{1, 1}, 0, {{1, 1}}},
        {{64, 64}, TEX_NOMIPMAP, {{64, 64}}},
    };
    // Without this capability the 100 x 60 image would be stretched and have other levels.
    ASSERT_TRUE(RenderSystem().GetCapabilities()->HasCapability(CAP_TEX_NON_POWER_2));
    CTextureApp app;
    RunFrames(app, 1);
    for (const auto& c : cases)
    {
        CTexture texture;
        texture.CreateFromImage(CImage(c.Size), PXF_A8R8G8B8, c.Flags, "");
        EXPECT_EQ(c.Levels, Levels(texture)) << c.Size.x << "x" << c.Size.y;
    }
}

TEST_F(GLTexture, WithoutNonPowerOfTwoSupportTheImageIsStretched)
{
    // Has to come before the creation, which is where the texture's size is settled: each side of
    // 6 goes up to the next power of two, 8.
    Remove(CAP_TEX_NON_POWER_2);
    CTextureApp app;
    app.m_Texture.CreateFromImage(Quadrants(6), PXF_A8R8G8B8, 0, "");
    EXPECT_EQ(CVector2<int>(8, 8), app.m_Texture.GetSize());
    // Calling back() on an empty vector is undefined, so the case stops here if nothing was
    // logged.
    ASSERT_FALSE(Log().Entries().empty());
    EXPECT_EQ("WARNING - Dimensions of texture non-powers of 2, but not supported by the render system.\n "
              "The dimensions will be adjusted.  (6x6 -> 8x8)",
              Log().Entries().back());
    const CFrame& frame = Frame(app);
    EXPECT_TRUE(RegionHasColor(frame, TOP_LEFT, RED, 3));
    EXPECT_TRUE(RegionHasColor(frame, BOTTOM_RIGHT, WHITE, 3));
}

TEST_F(GLTexture, CompressedFormatsAreUsedWhereTheDriverHasThem)
{
    ASSERT_TRUE(RenderSystem().GetCapabilities()->HasCapability(CAP_DXT_COMPRESSION)) << "Mesa has S3TC";
    for (TPixelFormat format : {PXF_DXTC1, PXF_DXTC5})
    {
        CTextureApp app;
        // S3TC packs blocks of 4 x 4 texels. With a side of 16 each quadrant is 8 x 8, so no block
        // mixes two colours.
        app.m_Texture.CreateFromImage(Quadrants(16), format, TEX_NOMIPMAP, "");
        EXPECT_EQ(format, app.m_Texture.GetFormat());
        const CFrame& frame = Frame(app);
        // GL is asked as well, since GetFormat alone would not show that the driver stored the
        // texels compressed.
        GLint compressed = GL_FALSE, internal = 0;
        glBindTexture(GL_TEXTURE_2D, static_cast<const COGLTexture*>(app.m_Texture.GetTexture())->GetTextureId());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(GL_TRUE, compressed) << FormatToString(format);
        EXPECT_EQ(COGLTexture::GLFormat(format).Internal, internal) << FormatToString(format);
        EXPECT_TRUE(RegionHasColor(frame, TOP_RIGHT, GREEN, 8)) << FormatToString(format);
        EXPECT_TRUE(RegionHasColor(frame, BOTTOM_LEFT, BLUE, 8)) << FormatToString(format);
    }
}

TEST_F(GLTexture, CompressedFormatFallsBackWithoutSupport)
{
    Remove(CAP_DXT_COMPRESSION);
    CTextureApp app;
    app.m_Texture.CreateFromImage(Quadrants(4), PXF_DXTC5, TEX_NOMIPMAP, "dxt");
    EXPECT_EQ(PXF_A8R8G8B8, app.m_Texture.GetFormat());
    EXPECT_EQ("WARNING - Chosen compressed format, but not supported by the render system.\n "
              "The used format will be PXF_A8R8G8B8.  (texture : \"dxt\")",
              Log().Entries().back());
    EXPECT_TRUE(RegionHasColor(Frame(app), TOP_LEFT, RED, 3));
}

TEST_F(GLTexture, UpdateOfARectangleChangesOnlyThatRectangle)
{
    CTextureApp app;
    // There are no lower levels, so the rectangle can be sent alone. The bottom right quarter
    // still shows the black it was created with, though it is white in the memory copy.
    app.m_Texture.Create(CVector2<int>(8, 8), PXF_A8R8G8B8, TEX_NOMIPMAP, "");
    const CFrame& frame = PaintCornersAndSendTopLeft(app);
    EXPECT_TRUE(RegionHasColor(frame, TOP_LEFT, WHITE, 3));
    EXPECT_TRUE(RegionHasColor(frame, BOTTOM_RIGHT, BLACK, 3)) << "changed in memory, not sent";
}

TEST_F(GLTexture, MipmappedTextureWithoutDriverGenerationIsRebuiltWhole)
{
    Remove(CAP_HW_MIPMAPPING);
    CTextureApp app;
    app.m_Texture.Create(CVector2<int>(8, 8), PXF_A8R8G8B8, 0, "");
    // Sides of 8, 4, 2 and 1. The case depends on these lower levels, which cannot be refreshed by
    // sending the rectangle alone.
    ASSERT_EQ(4u, Levels(app.m_Texture).size());
    const CFrame& frame = PaintCornersAndSendTopLeft(app);
    EXPECT_TRUE(RegionHasColor(frame, TOP_LEFT, WHITE, 3));
    EXPECT_TRUE(RegionHasColor(frame, BOTTOM_RIGHT, WHITE, 3)) << "the whole copy goes up with every level";
}

TEST_F(GLTexture, RectangleOutsideTheTextureIsRefused)
{
    CTextureApp app;
    // The first rectangle reaches 12, past the right and bottom edges. The second runs from -2 to
    // 10, so it covers the whole texture and must still be refused.
    app.m_Texture.Create(CVector2<int>(8, 8), PXF_A8R8G8B8, TEX_NOMIPMAP, "");
    for (const CRectangle& outside : {CRectangle(4, 4, 8, 8), CRectangle(-2, -2, 12, 12)})
        EXPECT_THROW(app.m_Texture.Update(outside), CAssertException) << outside;
}

TEST_F(GLTexture, SetTextureWithNullLeavesItsUnitActiveWithTexturingOff)
{
    RenderSystem().SetTexture(1, nullptr);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // glIsEnabled answers for the active unit, so this check is what makes the next one speak of
    // unit 1.
    EXPECT_EQ(GL_TEXTURE1, active);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}
