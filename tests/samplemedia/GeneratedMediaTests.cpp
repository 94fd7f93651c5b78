/*
 * Checks the media that the generator left in the sample programs' directories against the
 * catalogue they were made from. One test looks at all the directories, for presence and equal
 * sizes; the others read ShaderDemo's copy. Pictures go through the engine's image loader and are
 * compared with a fresh run of their painters, models go through the MD2 reader and are measured,
 * and the last test takes the meshes straight from their builders without a file.
 */
#include "MD2Reader.h"
#include "MediaCatalogue.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaImagesLoader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Orna;
using namespace Orna::SampleMedia;
using Orna::Tests::ReadBytes;
using Orna::Tests::ReadMD2;
using Orna::Tests::TMD2File;

namespace {

using TBytes = std::vector<unsigned char>;

const std::string SAMPLES = ORNA_SAMPLES_DIR;
const char* const PROGRAMS[] = {"ShaderDemo", "ModelDemo", "TextureDemo", "CubeDemo"};

std::string MediumPath(const std::string& program, const std::string& medium)
{
    return SAMPLES + "/" + program + "/" + medium;
}

struct TMediumCase
{
    const char* Path;
    TBytes Signature; // the file's first bytes
    std::size_t MinimumSize;
};

// For the uncompressed pictures the minimum is the pixel data alone, 256 * 256 * 4 = 262144 bytes
// for the TGA and 256 * 256 * 3 = 196608 for the BMP; the header comes on top.
const TMediumCase MEDIA[] = {
    {"Models/tekkblade.md2", {'I', 'D', 'P', '2', 8, 0, 0, 0}, 10000},
    {"Models/newcyb.md2", {'I', 'D', 'P', '2', 8, 0, 0, 0}, 10000},
    {"Textures/tekkblade.pcx", {0x0A, 5, 1, 8}, 10000}, // version 5, run-length encoded, 8 bits
    {"Textures/newcyb.tga", {0, 0, 2}, 256 * 256 * 4},  // no identification, no colour map, true colour
    {"Textures/wall.bmp", {'B', 'M'}, 256 * 256 * 3},
    {"Textures/ConsoleBG.jpg", {0xFF, 0xD8, 0xFF}, 2000},
    {"Fonts/Atarian.ttf", {0, 1, 0, 0}, 100000},
};

// Each directory has its own run of the generator. The copies are compared by size: DevIL's TGA writer leaves
// the high bytes of the header's origin fields undefined, so two runs may differ there.
TEST(GeneratedMedia, EveryWorkingDirectoryHasTheFoldersAndTheMedia)
{
    for (const char* program : PROGRAMS)
    {
        SCOPED_TRACE(program);
        for (const std::string& folder : MediaFolders())
            EXPECT_TRUE(std::filesystem::is_directory(MediumPath(program, folder))) << folder;
        for (const TMediumCase& medium : MEDIA)
        {
            // The assertion ends the test before file_size, which throws for a missing file.
            // ShaderDemo is first in the list, so its files are known to exist by the time the
            // other directories are compared with them.
            ASSERT_TRUE(std::filesystem::is_regular_file(MediumPath(program, medium.Path))) << medium.Path;
            EXPECT_EQ(std::filesystem::file_size(MediumPath("ShaderDemo", medium.Path)),
                      std::filesystem::file_size(MediumPath(program, medium.Path)))
                << medium.Path;
        }
    }
}

TEST(GeneratedMedia, EveryMediumHasItsFormatsSignatureAndAPlausibleSize)
{
    for (const TMediumCase& medium : MEDIA)
    {
        SCOPED_TRACE(medium.Path);
        const TBytes bytes = ReadBytes(MediumPath("ShaderDemo", medium.Path));
        // Must stay an assertion: std::equal below reads as many bytes as the signature has,
        // without knowing where the file's bytes end.
        ASSERT_GE(bytes.size(), medium.MinimumSize);
        // 2u << 20 is 2097152, so a medium has to stay below two mebibytes.
        EXPECT_LT(bytes.size(), 2u << 20);
        EXPECT_TRUE(std::equal(medium.Signature.begin(), medium.Signature.end(), bytes.begin()));
    }
    EXPECT_EQ(ReadBytes(ORNA_SAMPLE_FONT), ReadBytes(MediumPath("ShaderDemo", "Fonts/Atarian.ttf")));
    EXPECT_EQ(ReadBytes(ORNA_SAMPLE_FONT_LICENCE), ReadBytes(MediumPath("ShaderDemo", "Fonts/Atarian-LICENSE.txt")));
}

TMD2File ReadModel(const TSampleModel& model)
{
    return ReadMD2(ReadBytes(MediumPath("ShaderDemo", "Models/" + model.ModelFile)));
}

// Reads the pictures back through the engine's image loader, as the samples do.
class GeneratedPictures : public ::testing::Test
{
protected:
    // Takes ownership of the image that the loader returns.
    std::unique_ptr<CImage> Load(const std::string& file)
    {
        return std::unique_ptr<CImage>(m_Loader.LoadFromFile(MediumPath("ShaderDemo", "Textures/" + file)));
    }

    // Declared before the loader, so the capture is in place when the loader is constructed and
    // still there when it is destroyed.
    Tests::CLogCapture m_Log;
    CImagesLoader m_Loader;
};

// The mean difference of the two images' colour channels, in steps of 8-bit channels.
double MeanDifference(const CImage& a, const CImage& b)
{
    // The loops follow the first image's size, so the caller makes sure that both sizes are equal.
    // Alpha is not compared. If one of two pixels differs by 6 in red alone, the result is 6 / (3
    // * 2 * 1) = 1.
    double sum = 0;
    for (int y = 0; y < a.GetSize().y; ++y)
        for (int x = 0; x < a.GetSize().x; ++x)
        {
            const CColor p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += std::abs(p.GetRed() - q.GetRed()) + std::abs(p.GetGreen() - q.GetGreen()) +
                   std::abs(p.GetBlue() - q.GetBlue());
        }
    return sum / (3.0 * a.GetSize().x * a.GetSize().y);
}

TEST_F(GeneratedPictures, HoldWhatTheirPaintersPainted)
{
    struct TPictureCase
    {
        std::string File;
        CImage (*Paint)();
    };
    // Skins and other pictures come from two catalogues; each is reduced to a file name and a
    // painter so that one loop checks them all.
    std::vector<TPictureCase> pictures;
    for (const TSampleModel& model : SampleModels())
        pictures.push_back({model.SkinFile, model.PaintSkin});
    for (const TSamplePicture& picture : SamplePictures())
        pictures.push_back({picture.File, picture.Paint});

    for (const TPictureCase& picture : pictures)
    {
        SCOPED_TRACE(picture.File);
        const CImage painted = picture.Paint();
        const std::unique_ptr<CImage> loaded = Load(picture.File);
        // Ends the test on a different size, before MeanDifference reads the loaded image at the
        // painted one's coordinates.
        ASSERT_EQ(painted.GetSize(), loaded->GetSize());
        // JPEG compresses with losses; the other formats keep every pixel.
        const bool lossy = picture.File.substr(picture.File.size() - 4) == ".jpg";
        // A limit of 0 asks for equal colours in every pixel, since the differences are summed as
        // absolute values and cannot cancel out.
        EXPECT_LE(MeanDifference(painted, *loaded), lossy ? 2 : 0);
    }
}

TEST_F(GeneratedPictures, SkinsHaveTheNameAndSizeTheirModelsGive)
{
    for (const TSampleModel& model : SampleModels())
    {
        SCOPED_TRACE(model.ModelFile);
        const TMD2File file = ReadModel(model);
        // The comparison with a list of one also demands that the model names no second skin.
        EXPECT_EQ(std::vector<std::string>{model.SkinFile}, file.SkinNames);
        EXPECT_EQ(CVector2<int>(file.Header.SkinWidth, file.Header.SkinHeight), Load(model.SkinFile)->GetSize());
    }
}

TEST(GeneratedModels, StandAboutFiftyUnitsTallAroundTheOriginWithinTheSamplesView)
{
    for (const TSampleModel& model : SampleModels())
    {
        SCOPED_TRACE(model.ModelFile);
        const TMD2File file = ReadModel(model);
        EXPECT_GE(file.Header.NumTris, 300);
        EXPECT_LE(file.Header.NumTris, 5000);
        // Both corners of the box start at the first vertex. Starting at zero would stretch the
        // box to the origin and hide a model that stands beside it.
        CVector3<float> low = file.Position(0), high = low;
        for (std::size_t i = 0; i < file.Vertices.size(); ++i)
        {
            const CVector3<float> p = file.Position(i);
            low = CVector3<float>(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = CVector3<float>(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        EXPECT_NEAR(50, high.z - low.z, 5);
        // Height alone does not place the model: from -20 to 30 it is 50 units tall, but its
        // middle is at 5 and fails here.
        EXPECT_NEAR(0, (high.z + low.z) / 2, 3);
        // Turning about z, nothing may come closer to ModelDemo's camera than its height allows to see.
        for (float bound : {low.x, high.x, low.y, high.y})
            EXPECT_LE(std::fabs(bound), 20);
    }
}

TEST(GeneratedModels, TexelsLieInTheSkinsRegionsWithTheFrontRegionsInFront)
{
    for (const TSampleModel& model : SampleModels())
    {
        SCOPED_TRACE(model.ModelFile);
        const TMD2File file = ReadModel(model);
        // The largest x of the model, x being the direction it faces; the triangles below are
        // measured against it.
        float front = 0;
        for (std::size_t i = 0; i < file.Vertices.size(); ++i)
            front = std::max(front, file.Position(i).x);
        for (const Tests::TMD2Triangle& triangle : file.Triangles)
        {
            CVector2<float> texels[3];
            CVector3<float> centre;
            for (int k = 0; k < 3; ++k)
            {
                // A triangle has separate indices for texture coordinates and for vertices, so the
                // two must not be exchanged.
                const auto& st = file.TexCoords[triangle.TexCoord[k]];
                texels[k] = CVector2<float>(st[0], st[1]);
                // Adding a third of each corner gives the triangle's centre.
                centre = centre + file.Position(triangle.Vertex[k]) * (1.0f / 3);
            }
            // True only if one region contains all three texels; a triangle that spans two regions
            // is held by neither and fails the check below.
            auto holds = [&](const TRegion& region) {
                return std::all_of(std::begin(texels), std::end(texels),
                                   [&](const CVector2<float>& texel) { return region.Contains(texel); });
            };
            EXPECT_TRUE(std::any_of(model.Regions.begin(), model.Regions.end(), holds))
                << texels[0].x << ", " << texels[0].y;
            if (std::any_of(model.FrontRegions.begin(), model.FrontRegions.end(), holds))
            {
                // With a front of 16, the centre of a triangle painted from a front region has to
                // lie beyond x = 4.
                EXPECT_GT(centre.x, front / 4);
            }
        }
    }
}

TEST(GeneratedModels, TrianglesFaceTheWayTheirNormalsDo)
{
    for (const TSampleModel& model : SampleModels())
    {
        SCOPED_TRACE(model.ModelFile);
        const CMesh mesh = model.BuildMesh();
        for (const TTriangle& triangle : mesh.Triangles())
        {
            const TCorner* c = triangle.Corners;
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); with normals of
            // (0,0,1) the product below is 3, and swapping two corners makes it -3. A triangle
            // without area gives 0 and fails as well.
            const CVector3<float> face = (c[1].Position - c[0].Position).Cross(c[2].Position - c[0].Position);
            EXPECT_GT(face.Dot(c[0].Normal + c[1].Normal + c[2].Normal), 0);
        }
    }
}

} // namespace
