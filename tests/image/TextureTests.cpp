// Textures on the recording render system: sharing, the format and size fall-backs, uploads and failures.
#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"
#include "OrnaTestFailures.h"

#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaTexture.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orna;
using Tests::CRecordingRenderSystem;

namespace {

// The log entries are compared whole, so the spaces and the line break count. The tests append the
// part that varies, here the old and new size.
const std::string NPOT_WARNING = "WARNING - Dimensions of texture non-powers of 2, but not supported by the render "
                                 "system.\n The dimensions will be adjusted. ";
const std::string DXT_WARNING = "WARNING - Chosen compressed format, but not supported by the render system.\n "
                                "The used format will be PXF_A8R8G8B8. ";

// Each test starts with a recording render system set as the current one and with none of its
// capabilities switched on by the fixture. Root is given the address of a member, so a test that
// sets another render system has to put this one back.
class Texture : public Tests::CEngineTest
{
protected:
    Texture()
    {
        Root().AddRenderSystem(&m_RenderSystem);
        Root().SetRenderSystem(&m_RenderSystem);
    }

    // Writes an image file of that size, each pixel a colour of its own.
    void WriteImage(const std::string& file, const CVector2<int>& size)
    {
        CImage image(size, PXF_A8R8G8B8);
        // Red holds x and green holds y, so a pixel read back tells where it came from: (3, 1)
        // must be the colour 3, 1, 7. The casts keep this unique up to 256 pixels a side.
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                image.SetPixel(x, y, CColor(static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7));
        CMediaManager::Instance().SaveMediaToFile(&image, CFile(file));
    }

    // The calls made since the last look, without the log and buffer noise.
    std::vector<std::string> Calls() { return m_RenderSystem.TakeCalls(); }

    // Calls() takes the recorded calls away, so a bare Calls() in a test discards what the
    // preparation caused.
    CRecordingRenderSystem m_RenderSystem;
};

} // namespace

TEST_F(Texture, SameFileTwiceIsLoadedOnceAndShared)
{
    WriteImage("wall.png", CVector2<int>(4, 2));
    CTexture first, second;
    first.CreateFromFile("wall.png", PXF_A8R8G8B8, 0);
    EXPECT_EQ((std::vector<std::string>{"CreateTexture(4x2, PXF_A8R8G8B8, 0)", "Update(wall.png, 0 0 4 2)"}), Calls());
    // The first load may have written to the log; clearing it makes an empty log show that the
    // second call loaded nothing.
    Log().Clear();
    second.CreateFromFile("wall.png", PXF_A8R8G8B8, 0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Log().Entries().empty()) << "nothing is loaded";
    EXPECT_EQ(first, second);
    EXPECT_EQ("wall.png", second.GetName());
    EXPECT_EQ(CColor(3, 1, 7), second.GetPixels().GetPixel(3, 1));
}

TEST_F(Texture, RegisteredNameIsSharedWhateverTheImage)
{
    // A name already in use decides alone: the second call asks for 2 x 2 pixels in another format
    // and still gets the 8 x 8 PXF_L8 texture. Callers cannot rely on the size and format they
    // asked for.
    CTexture first, second;
    first.CreateFromImage(CImage(CVector2<int>(8, 8), PXF_L8), PXF_L8, 0, "shared");
    Calls();
    second.CreateFromImage(CImage(CVector2<int>(2, 2), PXF_A8R8G8B8), PXF_A8R8G8B8, 0, "shared");
    EXPECT_TRUE(Calls().empty()) << "no new texture, no upload";
    EXPECT_EQ(first, second);
    EXPECT_EQ(PXF_L8, second.GetFormat());
    EXPECT_EQ(CVector2<int>(8, 8), second.GetSize());
}

TEST_F(Texture, UnnamedTexturesAreNeverShared)
{
    CTexture first, second;
    first.CreateFromImage(CImage(CVector2<int>(2, 2)), PXF_A8R8G8B8, 0, "");
    second.CreateFromImage(CImage(CVector2<int>(2, 2)), PXF_A8R8G8B8, 0, "");
    EXPECT_NE(first, second);
    // Begin and end must come from one list, so this reads the recorder's own Calls(). The
    // fixture's method returns a new vector each time, and two calls would give iterators of
    // different vectors.
    EXPECT_EQ(2, std::count_if(m_RenderSystem.Calls().begin(), m_RenderSystem.Calls().end(),
                               [](const std::string& call) { return call.rfind("CreateTexture", 0) == 0; }));
}

TEST_F(Texture, SidesThatAreNotPowersOfTwoAreStretchedOnlyWhenTheRenderSystemNeedsIt)
{
    // Each side is raised separately to the next power of two: 100 becomes 128 and 60 becomes 64,
    // while the 8 of 3 x 8 stays. Sides that already fit give no warning.
    const struct
    {
        CVector2<int> Image;
        bool NonPowerOfTwo;
        CVector2<int> Texture;
        std::string Warning;
    } cases[] = {
        {{100, 60}, false, {128, 64}, NPOT_WARNING + " (100x60 -> 128x64)"},
        {{100, 60}, true, {100, 60}, ""},
        {{256, 256}, false, {256, 256}, ""},
        {{1, 1}, false, {1, 1}, ""},
        {{3, 8}, false, {4, 8}, NPOT_WARNING + " (3x8 -> 4x8)"},
    };
    for (const auto& c : cases)
    {
        // A new render system for each case keeps a capability set in one from reaching the next.
        CRecordingRenderSystem renderSystem;
        if (c.NonPowerOfTwo)
            renderSystem.Capabilities().SetCapability(CAP_TEX_NON_POWER_2);
        Root().SetRenderSystem(&renderSystem);
        Log().Clear();
        CTexture texture;
        texture.CreateFromImage(CImage(c.Image), PXF_A8R8G8B8, 0, "");
        EXPECT_EQ(c.Texture, texture.GetSize()) << c.Image.x << "x" << c.Image.y;
        EXPECT_EQ(c.Texture, texture.GetPixels().GetSize());
        // No warning means an empty list, not a list with one empty string.
        const std::vector<std::string> expected =
            c.Warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Warning};
        EXPECT_EQ(expected, Log().Entries());
        // Lets go of the texture while the render system that made it is still the current one.
        // The fixture's is then set again before the local one is destroyed, which would otherwise
        // leave Root with a dangling pointer.
        texture = CTexture();
        Root().SetRenderSystem(&m_RenderSystem);
    }
}

TEST_F(Texture, StretchedImageIsRescaledIntoTheTexture)
{
    CImage image(CVector2<int>(3, 1), PXF_A8R8G8B8);
    for (int x = 0; x < 3; ++x)
        image.SetPixel(x, 0, CColor(static_cast<unsigned char>(10 * x), 0, 0));
    CTexture texture;
    texture.CreateFromImage(image, PXF_A8R8G8B8, 0, "");
    // The render system lacks the capability for other sizes, so 3 becomes 4. The assertion stops
    // the test here if it did not, before the loop reads pixels that would not exist.
    ASSERT_EQ(CVector2<int>(4, 1), texture.GetSize());
    // Pixel x takes source pixel x * 3 / 4 rounded down, that is 0, 0, 1 and 2, whose reds are 0,
    // 0, 10 and 20. Nothing is blended.
    const unsigned char expected[4] = {0, 0, 10, 20};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(expected[x], texture.GetPixels().GetPixel(x, 0).GetRed()) << x;
}

TEST_F(Texture, CompressedFormatFallsBackWithoutSupportAndKeepsAColourCopyWithIt)
{
    CTexture fallback;
    fallback.CreateFromImage(CImage(CVector2<int>(4, 4)), PXF_DXTC5, 0, "packed");
    EXPECT_EQ(PXF_A8R8G8B8, fallback.GetFormat());
    EXPECT_EQ((std::vector<std::string>{DXT_WARNING + " (texture : \"packed\")"}), Log().Entries());

    // Set only after the first half, which needs the capability to be absent.
    m_RenderSystem.Capabilities().SetCapability(CAP_DXT_COMPRESSION);
    CTexture compressed;
    compressed.CreateFromImage(CImage(CVector2<int>(4, 4)), PXF_DXTC1, 0, "");
    EXPECT_EQ(PXF_DXTC1, compressed.GetFormat());
    // The format of the texture and that of its memory copy differ here: the pixels stay
    // uncompressed and readable.
    EXPECT_EQ(PXF_A8R8G8B8, compressed.GetPixels().GetFormat());
}

TEST_F(Texture, CompressedBlankTextureExistsButIsNotUploaded)
{
    m_RenderSystem.Capabilities().SetCapability(CAP_DXT_COMPRESSION);
    CTexture texture;
    // The exception comes after the texture was made, so it does not mean that nothing happened: a
    // caller who catches it still holds a texture under that name.
    EXPECT_THROW(texture.Create(CVector2<int>(4, 4), PXF_DXTC3, 0, "blank"), CUnsupported);
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::vector<std::string>{"CreateTexture(4x4, PXF_DXTC3, 0)"}, calls) << "no Update";
    EXPECT_EQ("blank", texture.GetName()) << "held and registered";
}

TEST_F(Texture, UpdateSendsTheWholeTextureOrOneRectangle)
{
    CTexture texture;
    // Create uploads once by itself, and TEX_NOMIPMAP appears as the 1 in the recorded call.
    texture.Create(CVector2<int>(32, 16), PXF_A8R8G8B8, TEX_NOMIPMAP, "target");
    EXPECT_EQ((std::vector<std::string>{"CreateTexture(32x16, PXF_A8R8G8B8, 1)", "Update(target, 0 0 32 16)"}),
              Calls());
    texture.Update();
    // A rectangle of four -1 means the whole texture, the same as no argument.
    texture.Update(CRectangle(-1, -1, -1, -1));
    texture.Update(CRectangle(0, 0, 16, 8));
    EXPECT_EQ((std::vector<std::string>{"Update(target, 0 0 32 16)", "Update(target, 0 0 32 16)",
                                        "Update(target, 0 0 16 8)"}),
              Calls());
}

TEST_F(Texture, RenderSystemFailureBecomesALoadingFailureAndLeavesTheHandleEmpty)
{
    CTexture texture;
    // The handle holds a texture first, so the null pointer at the end shows that a failed Create
    // drops the old texture rather than keeping it.
    texture.Create(CVector2<int>(2, 2), PXF_A8R8G8B8, 0, "before");
    m_RenderSystem.FailTextures("out of texture memory");
    const std::string text = Tests::FailureMessage<CLoadingFailed>(
        [&texture] { texture.Create(CVector2<int>(2, 2), PXF_A8R8G8B8, 0, "refused"); });
    // The comparison stops before the line number, so moving code in the engine does not break the
    // test.
    EXPECT_EQ(0u, text.find("EXCEPTION CLoadingFailed in CTexture::Load\nError in the load of 'refused'\n"
                            "out of texture memory\nFile: 'OrnaTexture' Line: "))
        << text;
    EXPECT_EQ(nullptr, texture.GetTexture());
}

TEST_F(Texture, MissingFileLeavesTheHandleEmpty)
{
    CTexture texture;
    texture.Create(CVector2<int>(2, 2), PXF_A8R8G8B8, 0, "before");
    EXPECT_THROW(texture.CreateFromFile("missing.png", PXF_A8R8G8B8, 0), CLoadingFailed);
    EXPECT_EQ(nullptr, texture.GetTexture());
    // An empty handle may be asked for its texture, which is null, but GetSize asserts that there
    // is one.
    EXPECT_EQ(0u, Tests::FailureMessage<CAssertException>([&texture] {
                      texture.GetSize();
                  }).find("Unsatisfied condition\n\nm_pData != NULL"));
}

TEST_F(Texture, LastHandleReleasesTheTextureAndItsName)
{
    WriteImage("once.png", CVector2<int>(2, 2));
    {
        CTexture texture;
        texture.CreateFromFile("once.png", PXF_A8R8G8B8, 0);
    }
    // Drops the calls of the first load, so the count below covers the second alone.
    Calls();
    CTexture again;
    again.CreateFromFile("once.png", PXF_A8R8G8B8, 0);
    // Creation and upload make two calls. Had the name outlived its last handle, the texture would
    // have been shared and there would be none.
    EXPECT_EQ(2u, Calls().size()) << "loaded and created anew";
}

TEST_F(Texture, SaveToFileWritesTheMemoryCopy)
{
    CTexture texture;
    texture.Create(CVector2<int>(4, 4), PXF_A8R8G8B8, 0, "");
    // Changes the memory copy without an Update, so the pixel can reach the file only if
    // SaveToFile reads that copy.
    texture.GetPixels().SetPixel(1, 2, CColor(200, 100, 50));
    texture.SaveToFile("copy.png");
    CTexture loaded;
    loaded.CreateFromFile("copy.png", PXF_A8R8G8B8, 0);
    EXPECT_EQ(CColor(200, 100, 50), loaded.GetPixels().GetPixel(1, 2));
}
