// The Quake 1 MDL loader through the media manager: the vertices, texture coordinates (with the seam rule) and
// indices it decodes, the skin texture it makes, skin and frame groups, and the files it refuses.
#include "ModelFileWriter.h"
#include "ModelTestFixture.h"
#include "OrnaTestFailures.h"
#include "OrnaTestImages.h"

#include <Orna/OrnaMDLQ1Loader.h>
#include <Orna/OrnaTexture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Orna;
using Tests::CMDLFile;
using Tests::Cut;
using Tests::MDL_GROUP;
using Tests::MDL_SINGLE;
using Tests::Patched;
using Tests::TFileVertex;
using Tests::TMDLCorner;
using Tests::TModelPtr;
using TBytes = std::vector<unsigned char>;

namespace {

// Expected for a wrong ident or version and for a file of 3 bytes, too short for the ident. Once
// these have been accepted, a short file is reported by the block it ends in.
const char* const NOT_MDL = "The file is not a valid model MDL (Quake1) !";

// The second group of each corner is the seam flag, s and t. The last corner is on the seam but
// belongs to a front-facing triangle, so its s of 7 must stay as it is.
const TMDLCorner CORNERS[3] = {{{1, 2, 3, 0}, {0, 0, 0}}, {{4, 5, 6, 5}, {0, 4, 2}}, {{7, 8, 9, 161}, {1, 7, 3}}};

// One front-facing triangle on an 8 x 4 skin of palette index 1, scaled by (2, 0.5, 1) and moved by (-1, 0, 3).
CMDLFile OneTriangle()
{
    CMDLFile file;
    // Only four of the six scale and translation components are set; the z scale stays at 1 and
    // the y translation at 0. The mix of values makes swapped axes visible in the positions.
    file.Scale[0] = 2;
    file.Scale[1] = 0.5f;
    file.Translate[0] = -1;
    file.Translate[2] = 3;
    file.Skins.push_back({MDL_SINGLE, {file.Picture(1)}});
    file.AddTriangle(1, CORNERS);
    return file;
}

// The bytes of a skin texel of that palette colour: blue, green, red, alpha 0.
std::vector<unsigned char> Texel(unsigned char red, unsigned char green, unsigned char blue)
{
    // In A8R8G8B8 the alpha is the high byte of a 32-bit value, so on a little-endian machine blue
    // comes first in memory.
    return {blue, green, red, 0};
}

class MDLQ1Loader : public Tests::CModelTest
{
protected:
    TModelPtr LoadFile(const CMDLFile& file) { return Load("model.mdl", file.Bytes()); }
    // The model and its texture are gone when this returns; a test that also looks at the skin has
    // to keep the result of LoadFile.
    TDrawnMesh LoadMesh(const CMDLFile& file) { return Drawn(*LoadFile(file)); }

    // Every texel of the model's texture.
    static std::vector<unsigned char> SkinBytes(CModel& model)
    {
        return Tests::ImageBytes(model.GetTexture()->GetPixels());
    }
};

std::vector<unsigned char> Repeated(const std::vector<unsigned char>& texel, std::size_t count)
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), texel.begin(), texel.end());
    return bytes;
}

} // namespace

TEST_F(MDLQ1Loader, OneTriangleGivesThreeVerticesDrawnInReversedOrder)
{
    const TDrawnMesh mesh = LoadMesh(OneTriangle());
    ASSERT_EQ(3u, mesh.Vertices.size());
    // The vertices keep the order of the file and the indices run backwards, as with MD2 models,
    // which flips the winding.
    EXPECT_EQ((std::vector<unsigned short>{2, 1, 0}), mesh.Indices);

    // Scale first, then translation: (1, 2, 3) becomes (1 * 2 - 1, 2 * 0.5 + 0, 3 * 1 + 3) = (1,
    // 1, 6), and (7, 8, 9) becomes (13, 4, 12).
    const CVector3<float> positions[3] = {{1, 1, 6}, {7, 2.5f, 9}, {13, 4, 12}};
    const CVector3<float> normals[3] = {{-0.525731f, 0, 0.850651f}, {0, 0, 1}, {-0.688191f, -0.587785f, -0.425325f}};
    // Coordinates point at texel centres, so half a texel is added before dividing by the 8 x 4
    // skin: s = 4 gives 4.5 / 8. Corner 2 is on the seam but faces front; moved by half the skin
    // it would be 11.5 / 8 instead of 7.5 / 8.
    const CVector2<float> texCoords[3] = {{0.5f / 8, 0.5f / 4}, {4.5f / 8, 2.5f / 4}, {7.5f / 8, 3.5f / 4}};
    const std::uint32_t white = static_cast<std::uint32_t>(m_RenderSystem.ConvertColor(CColor(255, 255, 255, 255)));
    for (int k = 0; k < 3; ++k)
    {
        Tests::ExpectVector(positions[k], mesh.Vertices[k].Position, "position");
        Tests::ExpectVector(normals[k], mesh.Vertices[k].Normal, "normal");
        EXPECT_EQ(white, mesh.Vertices[k].Color);
        EXPECT_EQ(texCoords[k], mesh.Vertices[k].TexCoords) << k;
    }
}

TEST_F(MDLQ1Loader, VerticesOnTheSeamOfBackFacingTrianglesTakeTheBackHalfOfTheSkin)
{
    // Only a vertex that is on the seam and in a back-facing triangle moves, by half the skin
    // width: 10 + 32 = 42 gives 42.5 / 64. The other three combinations keep 10.5 / 64, and t
    // never moves. With an odd width the half is rounded down: 3 + 7 / 2 = 6 gives 6.5 / 7, where
    // a shift of 3.5 would give exactly 1.
    const struct
    {
        std::int32_t OnSeam, FacesFront, S, T, Width, Height;
        CVector2<float> TexCoords;
    } cases[] = {
        {1, 1, 10, 0, 64, 32, {10.5f / 64, 0.5f / 32}},   {1, 0, 10, 0, 64, 32, {42.5f / 64, 0.5f / 32}},
        {0, 0, 10, 31, 64, 32, {10.5f / 64, 31.5f / 32}}, {0, 1, 10, 31, 64, 32, {10.5f / 64, 31.5f / 32}},
        {1, 0, 3, 1, 7, 5, {6.5f / 7, 1.5f / 5}},
    };
    for (const auto& c : cases)
    {
        // This file has no skin picture, yet the coordinates are still divided by the skin size of
        // the header, not by the size of the texture that stands in for the skin.
        CMDLFile file;
        file.SkinWidth = c.Width;
        file.SkinHeight = c.Height;
        const TMDLCorner corner = {{0, 0, 0, 0}, {c.OnSeam, c.S, c.T}};
        file.AddTriangle(c.FacesFront, {corner, corner, corner});
        const TDrawnMesh mesh = LoadMesh(file);
        ASSERT_EQ(3u, mesh.Vertices.size());
        EXPECT_EQ(c.TexCoords, mesh.Vertices[0].TexCoords)
            << "on seam " << c.OnSeam << ", faces front " << c.FacesFront << ", s " << c.S;
    }
}

TEST_F(MDLQ1Loader, SharedSeamVertexMovesOnlyInTheBackFacingTriangle)
{
    CMDLFile file;
    file.SkinWidth = 64;
    file.SkinHeight = 32;
    file.AddTriangle(1, {{{0, 0, 0, 0}, {1, 10, 0}}, {{1, 0, 0, 0}, {0, 20, 0}}, {{2, 0, 0, 0}, {0, 30, 0}}});
    // Reuses vertices 0, 1 and 2 of the front-facing triangle, now facing back, so the file still
    // holds three vertices.
    file.Triangles.push_back({0, {0, 1, 2}});
    const TDrawnMesh mesh = LoadMesh(file);
    // Six and not three: the model repeats shared vertices for each triangle. Without that, vertex
    // 0 could not have both s = 10.5 / 64 in the first triangle and 42.5 / 64 in the second.
    ASSERT_EQ(6u, mesh.Vertices.size());
    EXPECT_FLOAT_EQ(10.5f / 64, mesh.Vertices[0].TexCoords.x);
    EXPECT_FLOAT_EQ(42.5f / 64, mesh.Vertices[3].TexCoords.x);
    EXPECT_FLOAT_EQ(20.5f / 64, mesh.Vertices[4].TexCoords.x) << "not on the seam";
}

TEST_F(MDLQ1Loader, SkinBecomesAnUnnamedTextureOfPaletteColoursWithAlphaZeroTopRowFirst)
{
    CMDLFile file = OneTriangle();
    // Rows 0 and 1: the grey ramp, indices 0 to 15; row 2: index 255; row 3: index 0.
    std::vector<std::uint8_t> picture(32);
    // Fills two rows of 8 texels with different indices, so that swapped rows or columns change
    // the result. The last row needs no code, because the vector starts out as zeros.
    for (std::size_t i = 0; i < 16; ++i)
        picture[i] = static_cast<std::uint8_t>(i);
    std::fill(picture.begin() + 16, picture.begin() + 24, 255);
    file.Skins = {{MDL_SINGLE, {picture}}};
    TModelPtr model = LoadFile(file);

    // The first 16 palette entries are greys, so they check the values and the texel order but say
    // nothing about the order of the channels.
    const unsigned char ramp[16] = {0, 15, 31, 47, 63, 75, 91, 107, 123, 139, 155, 171, 187, 203, 219, 235};
    std::vector<unsigned char> expected;
    for (unsigned char grey : ramp)
        for (unsigned char byte : Texel(grey, grey, grey))
            expected.push_back(byte);
    // Entry 255 has three different channels, written here as blue 0x53, green 0x5B, red 0x9F and
    // alpha 0. This row is what would reveal swapped red and blue.
    for (unsigned char byte : Repeated({0x53, 0x5B, 0x9F, 0x00}, 8))
        expected.push_back(byte);
    for (unsigned char byte : Repeated({0, 0, 0, 0}, 8))
        expected.push_back(byte);

    CTexture* texture = model->GetTexture();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(CVector2<int>(8, 4), texture->GetSize());
    EXPECT_EQ(PXF_A8R8G8B8, texture->GetFormat());
    // The texture is made from the model file itself and has no name of its own, which is why a
    // failure to create it names ''.
    EXPECT_EQ("", texture->GetName());
    EXPECT_EQ(expected, SkinBytes(*model));
}

TEST_F(MDLQ1Loader, FileWithoutSkinGetsOneBlackTexelWithAlphaZero)
{
    CMDLFile file = OneTriangle();
    // The header keeps its 8 x 4 skin size, but the replacement texture is 1 x 1. A model without
    // skins therefore still has a texture to draw with.
    file.Skins.clear();
    TModelPtr model = LoadFile(file);
    ASSERT_NE(nullptr, model->GetTexture());
    EXPECT_EQ(CVector2<int>(1, 1), model->GetTexture()->GetSize());
    EXPECT_EQ((std::vector<unsigned char>{0, 0, 0, 0}), SkinBytes(*model));
}

TEST_F(MDLQ1Loader, FirstPictureOfTheFirstSkinIsUsedAndTheOthersAreReadPast)
{
    const CMDLFile plain = OneTriangle();
    // In every case the picture of index 10 comes first and those of 20 and 30 must not be shown.
    // Groups and single skins are mixed because a group has extra data before its pictures and so
    // has to be skipped by a different length.
    const struct
    {
        const char* Name;
        std::vector<Tests::TMDLSkin> Skins;
    } cases[] = {
        {"two skins", {{MDL_SINGLE, {plain.Picture(10)}}, {MDL_SINGLE, {plain.Picture(20)}}}},
        {"a group first", {{MDL_GROUP, {plain.Picture(10), plain.Picture(20)}}}},
        {"a group second", {{MDL_SINGLE, {plain.Picture(10)}}, {MDL_GROUP, {plain.Picture(20), plain.Picture(30)}}}},
        {"a group of one", {{MDL_GROUP, {plain.Picture(10)}}}},
    };
    for (const auto& c : cases)
    {
        CMDLFile file = plain;
        file.Skins = c.Skins;
        TModelPtr model = LoadFile(file);
        // Palette entry 10 is the grey 155.
        EXPECT_EQ(Repeated(Texel(155, 155, 155), 32), SkinBytes(*model)) << c.Name;
        // The texture coordinates, triangles and frames are stored after the skins. If a skin or
        // group were skipped by the wrong length, they would be read from the wrong place, so the
        // mesh is checked as well as the skin.
        const TDrawnMesh mesh = Drawn(*model);
        ASSERT_EQ(3u, mesh.Vertices.size()) << c.Name;
        EXPECT_EQ(CVector2<float>(7.5f / 8, 3.5f / 4), mesh.Vertices[2].TexCoords) << c.Name << ": blocks after skins";
    }
}

TEST_F(MDLQ1Loader, FirstFrameOfTheFirstEntryIsWhatTheModelShows)
{
    // Three vertices per frame, because the triangle kept from OneTriangle() refers to vertices 0
    // to 2. Frame a has a different position for each vertex, while b and c are flat points that
    // would stand out if they were shown.
    const std::vector<TFileVertex> a = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}};
    const std::vector<TFileVertex> b = {{9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}};
    const std::vector<TFileVertex> c = {{5, 5, 5, 100}, {5, 5, 5, 100}, {5, 5, 5, 100}};
    const struct
    {
        const char* Name;
        std::vector<Tests::TMDLFrames> Frames;
    } cases[] = {
        {"three frames", {{MDL_SINGLE, {a}}, {MDL_SINGLE, {b}}, {MDL_SINGLE, {c}}}},
        {"a group first", {{MDL_GROUP, {a, b, c}}}},
        {"a group second", {{MDL_SINGLE, {a}}, {MDL_GROUP, {b, c}}}},
        {"two groups", {{MDL_GROUP, {a, c}}, {MDL_GROUP, {b}}}},
    };
    for (const auto& entry : cases)
    {
        CMDLFile file = OneTriangle();
        file.Frames = entry.Frames;
        const TDrawnMesh mesh = LoadMesh(file);
        ASSERT_EQ(3u, mesh.Vertices.size()) << entry.Name;
        // With the scale and translation of OneTriangle(), (1, 1, 1) of frame a becomes (1, 0.5,
        // 4) and (3, 3, 3) becomes (5, 1.5, 6). Vertex 0 of frame b would give (17, 4.5, 12).
        Tests::ExpectVector({1, 0.5f, 4}, mesh.Vertices[0].Position, entry.Name);
        Tests::ExpectVector({5, 1.5f, 6}, mesh.Vertices[2].Position, entry.Name);
    }
}

TEST_F(MDLQ1Loader, MalformedFilesAreRefusedWithWhatIsWrongAndNothingIsBuilt)
{
    // Offsets measured on the unchanged file. They hold for a changed file only as long as the
    // blocks before the offset keep their length, as in the cases below that replace the first
    // skin or frame and then patch its count.
    const CMDLFile::TLayout layout = OneTriangle().Layout();
    const std::size_t size = layout.Bytes.size();
    const std::size_t skins = CMDLFile::HEADER_SIZE;
    const std::size_t frames = layout.Frames;
    // Builds the Break function of a case. The inner lambda has to capture by value, because it
    // runs in the loop at the end, long after these parameters are gone.
    const auto patched = [](std::size_t offset, std::int32_t value) {
        return [offset, value](CMDLFile f) { return Patched(f.Bytes(), offset, value); };
    };
    const auto cut = [](std::size_t length) { return [length](CMDLFile f) { return Cut(f.Bytes(), length); }; };
    // Counts are judged before the data they describe: 21846 triangles are refused for the index
    // limit, 21845 because the file is too short. Sizes must not be computed in 32 bits, since a
    // skin of 1 << 30 by 4 texels takes 2^32 bytes, which would wrap to 0 and seem to fit.
    const struct
    {
        const char* Name;
        std::function<TBytes(CMDLFile)> Break;
        std::string Message;
    } cases[] = {
        {"another ident", patched(CMDLFile::IDENT, 0x4F504448), NOT_MDL},
        {"version 5", patched(CMDLFile::VERSION, 5), NOT_MDL},
        {"too short for an ident", cut(3), NOT_MDL},
        {"cut in the header", cut(50), "The file ends inside the header"},
        {"cut in the skins", cut(skins + 10), "The file ends inside the skins"},
        {"cut in the texture coordinates", cut(layout.TexCoords + 5), "The file ends inside the texture coordinates"},
        {"cut in the triangles", cut(frames - 3), "The file ends inside the triangles"},
        {"cut in the frames", cut(size - 1), "The file ends inside the frames"},
        {"negative skin count", patched(CMDLFile::NUM_SKINS, -1), "The number of skins is negative"},
        {"negative vertex count", patched(CMDLFile::NUM_VERTS, -1), "The number of vertices is negative"},
        {"negative triangle count", patched(CMDLFile::NUM_TRIS, -1), "The number of triangles is negative"},
        {"negative frame count", patched(CMDLFile::NUM_FRAMES, -1), "The number of frames is negative"},
        {"no triangle", patched(CMDLFile::NUM_TRIS, 0), "The model has no triangle"},
        {"too many triangles", patched(CMDLFile::NUM_TRIS, 21846),
         "The model has 21846 triangles, more than the 21845 that 16-bit indices can address"},
        {"no frame", patched(CMDLFile::NUM_FRAMES, 0), "The model has no frame"},
        {"zero skin width", patched(CMDLFile::SKIN_WIDTH, 0), "The skin size is 0 x 4, not a positive size"},
        {"negative skin height", patched(CMDLFile::SKIN_HEIGHT, -4), "The skin size is 8 x -4, not a positive size"},
        {"more skins than the file holds",
         [skins](CMDLFile f) { return Cut(Patched(f.Bytes(), CMDLFile::NUM_SKINS, 0x7FFFFFFF), skins + 56); },
         "The file ends inside the skins"},
        {"a skin larger than the file", patched(CMDLFile::SKIN_WIDTH, 1 << 30), "The file ends inside the skins"},
        {"more vertices than the file holds", patched(CMDLFile::NUM_VERTS, 1 << 30),
         "The file ends inside the texture coordinates"},
        {"more triangles than the file holds", patched(CMDLFile::NUM_TRIS, 21845),
         "The file ends inside the triangles"},
        {"more frames than the file holds", patched(CMDLFile::NUM_FRAMES, 1000), "The file ends inside the frames"},
        {"negative vertex index",
         [](CMDLFile f) {
             // MDL files store vertex indices as signed 32-bit numbers, so the lower bound needs a
             // check of its own; comparing only with the vertex count would let -1 through.
             f.Triangles[0].Vertices[0] = -1;
             return f.Bytes();
         },
         "Triangle 0 refers to vertex -1 of 3"},
        {"vertex index out of range",
         [](CMDLFile f) {
             f.Triangles[0].Vertices[2] = 3;
             return f.Bytes();
         },
         "Triangle 0 refers to vertex 3 of 3"},
        {"normal index 162",
         [](CMDLFile f) {
             // Entry 0, its only frame, vertex 1. As in the MD2 loader, the message names no frame
             // when it is the first.
             f.Frames[0].Frames[0][1].Normal = 162;
             return f.Bytes();
         },
         "Vertex 1 has the normal index 162, beyond the 162 normals"},
        {"unknown skin type", patched(skins, 2), "A skin has the type 2, neither single nor group"},
        {"unknown frame type", patched(frames, -1), "A frame has the type -1, neither single nor group"},
        {"empty skin group",
         [](CMDLFile f) {
             // The skin count in the header is still 1, so the check for a file without skins does
             // not catch this. A group without pictures has no first picture to show.
             f.Skins[0] = {MDL_GROUP, {}};
             return f.Bytes();
         },
         "A skin group has 0 pictures"},
        {"negative skin group",
         [skins](CMDLFile f) {
             f.Skins[0] = {MDL_GROUP, {f.Picture(1)}};
             // The count follows the 4-byte type of the skin, hence skins + 4. The group is
             // written with one real picture, so only the count is wrong.
             return Patched(f.Bytes(), skins + 4, -2);
         },
         "A skin group has -2 pictures"},
        {"empty frame group",
         [](CMDLFile f) {
             // The header still announces one entry, so this is not the "no frame" case: the entry
             // exists but holds nothing to show.
             f.Frames[0] = {MDL_GROUP, {}};
             return f.Bytes();
         },
         "A frame group has 0 frames"},
        {"normal index 162 in a later frame",
         [](CMDLFile f) {
             f.Frames.push_back({MDL_GROUP, {f.Frames[0].Frames[0], f.Frames[0].Frames[0]}});
             // Frames are numbered across entries: the single entry is frame 0 and the group holds
             // frames 1 and 2. The bad index is therefore reported in frame 2, although it sits in
             // entry 1.
             f.Frames[1].Frames[1][2].Normal = 162;
             return f.Bytes();
         },
         "Vertex 2 of frame 2 has the normal index 162, beyond the 162 normals"},
        {"intervals that go back",
         [](CMDLFile f) {
             // Each time has to be greater than the one before it; 0.2 followed by 0.1 would give
             // the second frame a negative duration.
             f.Frames[0] = {MDL_GROUP, {f.Frames[0].Frames[0], f.Frames[0].Frames[0]}, {}, {0.2f, 0.1f}};
             return f.Bytes();
         },
         "The intervals of a frame group are not increasing positive times"},
        {"an interval of zero",
         [](CMDLFile f) {
             // A single interval has no earlier one to compare with, so it must be checked against
             // zero.
             f.Frames[0] = {MDL_GROUP, {f.Frames[0].Frames[0]}, {}, {0}};
             return f.Bytes();
         },
         "The intervals of a frame group are not increasing positive times"},
        {"intervals too short for a rate",
         [](CMDLFile f) {
             // Greater than zero, yet still refused: 1 / 1e-40 is 1e40, beyond the largest float
             // of about 3.4e38, so a rate computed from it would be infinite.
             f.Frames[0] = {MDL_GROUP, {f.Frames[0].Frames[0]}, {}, {1e-40f}};
             return f.Bytes();
         },
         "The intervals of a frame group are not increasing positive times"},
        {"cut in a later frame",
         [](CMDLFile f) {
             // The copy follows a complete first frame, so the cut falls in a frame that the model
             // does not show at first. It must be refused all the same.
             f.Frames.push_back(f.Frames[0]);
             return Cut(f.Bytes(), f.Bytes().size() - 2);
         },
         "The file ends inside the frames"},
        {"frame group larger than the file",
         [frames](CMDLFile f) {
             f.Frames[0] = {MDL_GROUP, {f.Frames[0].Frames[0]}};
             // The frame count follows the type of the entry. One frame is present and 1 << 28 are
             // claimed, so the count must be held against the bytes left before it is used to
             // reserve memory or to loop.
             return Patched(f.Bytes(), frames + 4, 1 << 28);
         },
         "The file ends inside the frames"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(
            Refuses("bad.mdl", c.Break(OneTriangle()), "CMDLQ1Loader::LoadFromFile", "OrnaMDLQ1Loader", c.Message))
            << c.Name;
}

TEST_F(MDLQ1Loader, RefusedTextureLeavesNoModel)
{
    // The file itself is valid, so the only thing that can fail is the creation of the skin
    // texture, after the file has been decoded.
    m_RenderSystem.FailTextures("out of texture memory");
    const std::string text = LoadFailure("model.mdl", OneTriangle().Bytes());
    // The error of the texture reaches the caller as it was thrown, naming CTexture::Load and the
    // empty texture name; the loader does not wrap it in a message of its own.
    EXPECT_EQ(0u,
              text.find("EXCEPTION CLoadingFailed in CTexture::Load\nError in the load of ''\nout of texture memory"))
        << text;
    const std::vector<std::string> calls = Calls();
    // Guards the end() - 3 below, which would be undefined with fewer than three calls.
    ASSERT_LE(3u, calls.size());
    // The model's declaration, vertex buffer and index buffer were already created when the
    // texture failed. They must be the last things deleted, in the reverse order of their numbers,
    // so that nothing stays behind in the renderer.
    EXPECT_EQ((std::vector<std::string>{"Delete(IB3)", "Delete(VB2)", "Delete(Decl1)"}),
              std::vector<std::string>(calls.end() - 3, calls.end()));
}

TEST_F(MDLQ1Loader, FileThatCannotBeOpenedIsRefused)
{
    CMDLQ1Loader loader;
    // Position 0 checks that the message begins with the expected text. The loader is called
    // directly, without the media manager.
    EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { loader.LoadFromFile("missing.mdl"); })
                      .find(Tests::LoaderFailureText("CMDLQ1Loader::LoadFromFile", "OrnaMDLQ1Loader", "missing.mdl",
                                                     "The file cannot be opened")));
}
