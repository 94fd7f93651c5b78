/*
 * Checks CMD2Writer by writing small meshes and decoding the bytes again with ReadMD2, whose code
 * does not depend on the writer. Most tests build a mesh, pass it through both and compare the
 * records with the mesh or with numbers worked out by hand. Triangles and their corners are
 * compared by index, so the writer has to keep their order. The last tests cover meshes that the
 * writer refuses and the saving to disk.
 */
#include "MD2Reader.h"
#include "MD2Writer.h"
#include "NormalTable.h"
#include "OrnaTestFiles.h"
#include "Shapes.h"

#include <Orna/OrnaException.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Orna;
using namespace Orna::SampleMedia;
using Orna::Tests::ReadMD2;
using Orna::Tests::TMD2File;

namespace {

// Both sides differ, so a mix-up of width and height shows in the header and in the scaled texture
// coordinates.
const CVector2<int> SKIN(64, 32);
const TRegion WHOLE_SKIN{0, 0, 64, 32};

// A box and a cylinder turned off the axes: shared corners, flat and smooth normals, every kind of texel.
CMesh SampleMesh()
{
    CMesh mesh;
    AddBox(mesh, CPlacement(CVector3<float>(1, 2, 3)), CVector3<float>(2, 3, 4), TBoxSkin::All(WHOLE_SKIN));
    // The radius tapers from 1.5 to 1 over a height of 6, with 10 sides; the sides and the caps
    // take different regions of the skin.
    AddCylinder(mesh, CPlacement(CVector3<float>(-5, 0, 0), CVector3<float>(1, 1, 2)), 1.5f, 1, 6, 10,
                TRegion{0, 0, 32, 16}, TRegion{32, 16, 32, 16});
    return mesh;
}

TCorner Corner(float x, float y, float z, const CVector3<float>& normal, float s, float t)
{
    return TCorner{CVector3<float>(x, y, z), normal, CVector2<float>(s, t)};
}

TEST(MD2Writer, WritesTheHeaderAndLaysTheBlocksOutOneAfterTheOther)
{
    const CMesh mesh = SampleMesh();
    const CMD2Writer writer(mesh, SKIN, "skin.pcx");
    const TMD2File file = ReadMD2(writer.Bytes());
    const Tests::TMD2Header& h = file.Header;

    // Compared as bytes in file order, so the check does not depend on how the machine stores an
    // integer.
    EXPECT_EQ(0, std::memcmp(writer.Bytes().data(), "IDP2", 4));
    EXPECT_EQ(8, h.Version);
    EXPECT_EQ(64, h.SkinWidth);
    EXPECT_EQ(32, h.SkinHeight);
    EXPECT_EQ(std::vector<std::string>{"skin.pcx"}, file.SkinNames);
    EXPECT_EQ(static_cast<int>(mesh.Triangles().size()), h.NumTris);
    EXPECT_EQ(1, h.NumFrames);
    // A frame is 40 bytes of scale, translation and name, then 4 bytes per vertex: three for the
    // position and one for the normal's index.
    EXPECT_EQ(40 + 4 * h.NumXyz, h.FrameSize);

    // The header is 17 integers of 4 bytes, so the first block starts at 68. Each later offset has
    // to equal the one before it plus that block's size, and the chain ends at the file's length,
    // which leaves no room for gaps or trailing bytes.
    EXPECT_EQ(68, h.OfsSkins);
    EXPECT_EQ(h.OfsSkins + 64 * h.NumSkins, h.OfsSt);
    EXPECT_EQ(h.OfsSt + 4 * h.NumSt, h.OfsTris);
    EXPECT_EQ(h.OfsTris + 12 * h.NumTris, h.OfsFrames);
    EXPECT_EQ(h.OfsFrames + h.FrameSize * h.NumFrames, h.OfsGlCmds);
    EXPECT_EQ(h.OfsGlCmds + 4 * h.NumGlCmds, h.OfsEnd);
    EXPECT_EQ(static_cast<std::size_t>(h.OfsEnd), writer.Bytes().size());
}

TEST(MD2Writer, CornersComeBackWithinOneCompressionStep)
{
    const CMesh mesh = SampleMesh();
    const TMD2File file = ReadMD2(CMD2Writer(mesh, SKIN, "skin.pcx").Bytes());

    ASSERT_EQ(mesh.Triangles().size(), file.Triangles.size());
    for (std::size_t t = 0; t < file.Triangles.size(); ++t)
        for (int k = 0; k < 3; ++k)
        {
            const TCorner& source = mesh.Triangles()[t].Corners[k];
            const std::uint16_t vertex = file.Triangles[t].Vertex[k];
            // An assertion that ends the test, because the index is used for lookups straight
            // after it.
            ASSERT_LT(vertex, file.Vertices.size());
            const CVector3<float> position = file.Position(vertex);
            // Scale is the distance between two neighbouring stored values. Rounding to the
            // nearest is off by half of it at most; the 1e-4 allows for float arithmetic.
            EXPECT_LE(std::fabs(position.x - source.Position.x), file.Scale.x / 2 + 1e-4f);
            EXPECT_LE(std::fabs(position.y - source.Position.y), file.Scale.y / 2 + 1e-4f);
            EXPECT_LE(std::fabs(position.z - source.Position.z), file.Scale.z / 2 + 1e-4f);

            const unsigned char normal = file.Vertices[vertex].Normal;
            ASSERT_LT(normal, NORMAL_COUNT);
            const CVector3<float> entry(NORMAL_TABLE[normal][0], NORMAL_TABLE[normal][1], NORMAL_TABLE[normal][2]);
            // For unit vectors the dot product is the cosine of the angle between them, so 0.95
            // allows about 18 degrees between the normal and its table entry.
            EXPECT_GT(entry.Dot(source.Normal), 0.95f);

            const std::uint16_t texCoord = file.Triangles[t].TexCoord[k];
            ASSERT_LT(texCoord, file.TexCoords.size());
            // The file holds whole texels, so the source is rounded before it is compared.
            EXPECT_EQ(std::lround(source.Texel.x), file.TexCoords[texCoord][0]);
            EXPECT_EQ(std::lround(source.Texel.y), file.TexCoords[texCoord][1]);
        }
}

TEST(MD2Writer, CornersWithTheSamePositionNormalAndTexelShareTheirRecords)
{
    CMesh mesh;
    AddBox(mesh, CPlacement(), CVector3<float>(1, 1, 1), TBoxSkin::All(WHOLE_SKIN));
    // The 12 triangles have 36 corners. Sharing merges the two that both triangles of a face have
    // in common, leaving 4 per face and 24 vertices; texture coordinates are shared separately,
    // across faces too.
    const TMD2File file = ReadMD2(CMD2Writer(mesh, SKIN, "").Bytes());

    EXPECT_EQ(12, file.Header.NumTris);
    EXPECT_EQ(24, file.Header.NumXyz); // 8 corners with the normals of their 3 faces
    EXPECT_EQ(4, file.Header.NumSt);   // every face takes the whole region
}

TEST(MD2Writer, NormalsTakeTheNearestEntryOfTheTable)
{
    // Flat triangles in the plane z = 2, each with a normal of the table slightly off its entry.
    const unsigned int entries[] = {0, 5, 80, 161};
    CMesh mesh;
    for (unsigned int entry : entries)
    {
        // The shift keeps the normal from equalling its entry, so a search for an exact match
        // would not find it. Normalising afterwards gives a unit vector again.
        const CVector3<float> normal =
            (CVector3<float>(NORMAL_TABLE[entry][0], NORMAL_TABLE[entry][1], NORMAL_TABLE[entry][2]) +
             CVector3<float>(0.01f, -0.01f, 0.01f))
                .Normalized();
        // Sets the triangles apart along x: they start at 0, 5, 80 and 161.
        const float x = static_cast<float>(entry);
        mesh.AddTriangle(Corner(x, 0, 2, normal, 0, 0), Corner(x + 1, 0, 2, normal, 64, 0),
                         Corner(x, 1, 2, normal, 0, 32));
    }
    const TMD2File file = ReadMD2(CMD2Writer(mesh, SKIN, "").Bytes());

    ASSERT_EQ(4u, file.Triangles.size());
    for (std::size_t t = 0; t < 4; ++t)
    {
        const std::uint16_t vertex = file.Triangles[t].Vertex[0];
        EXPECT_EQ(entries[t], file.Vertices[vertex].Normal);
        // An axis without extent still decodes exactly.
        EXPECT_EQ(2.0f, file.Position(vertex).z);
    }
    // The far edges of the skin are texture coordinates inside it.
    EXPECT_EQ(64, file.TexCoords[file.Triangles[0].TexCoord[1]][0]);
    // Corner 1 was given s = 64 and corner 2 t = 32: the skin's full width and height come back
    // unchanged, not reduced to the last texel.
    EXPECT_EQ(32, file.TexCoords[file.Triangles[0].TexCoord[2]][1]);
}

TEST(MD2Writer, DrawCommandsAreOneStripOfThreePerTriangle)
{
    CMesh mesh;
    const CVector3<float> up(0, 0, 1);
    mesh.AddTriangle(Corner(0, 0, 0, up, 16, 8), Corner(1, 0, 0, up, 32, 8), Corner(0, 1, 0, up, 16, 24));
    const TMD2File file = ReadMD2(CMD2Writer(mesh, SKIN, "").Bytes());

    // One count, three corners of three values each and a closing zero: 1 + 3 * 3 + 1 = 11. In MD2
    // a positive count starts a strip and a negative one a fan.
    ASSERT_EQ(11u, file.GlCommands.size());
    EXPECT_EQ(3, file.GlCommands[0]);
    for (int k = 0; k < 3; ++k)
    {
        float s, t;
        // s and t are floats stored in the integer list, so their bits are copied; a conversion
        // would change the value. For k = 2 the corner's values are at 7, 8 and 9, just before the
        // zero at 10.
        std::memcpy(&s, &file.GlCommands[1 + 3 * k], 4);
        std::memcpy(&t, &file.GlCommands[2 + 3 * k], 4);
        const auto& texCoord = file.TexCoords[file.Triangles[0].TexCoord[k]];
        // The commands hold fractions of the skin where the records hold texels: for the first
        // corner 16 / 64 and 8 / 32, both 0.25.
        EXPECT_FLOAT_EQ(texCoord[0] / 64.0f, s);
        EXPECT_FLOAT_EQ(texCoord[1] / 32.0f, t);
        EXPECT_EQ(file.Triangles[0].Vertex[k], file.GlCommands[3 + 3 * k]);
    }
    EXPECT_EQ(0, file.GlCommands.back());
}

TEST(MD2Writer, RefusesMeshesItCannotWrite)
{
    EXPECT_THROW(CMD2Writer(CMesh(), SKIN, ""), CAssertException);

    CMesh outside;
    const CVector3<float> up(0, 0, 1);
    // One corner at s = 65 is a texel beyond the skin's width of 64, while 64 itself is accepted.
    outside.AddTriangle(Corner(0, 0, 0, up, 0, 0), Corner(1, 0, 0, up, 65, 0), Corner(0, 1, 0, up, 0, 32));
    EXPECT_THROW(CMD2Writer(outside, SKIN, ""), CAssertException);
}

TEST(MD2Writer, SavesItsBytesAndReportsAFileItCannotWrite)
{
    Tests::CScratchDirectory directory;
    const CMD2Writer writer(SampleMesh(), SKIN, "skin.pcx");

    writer.Save("model.md2");
    EXPECT_EQ(writer.Bytes(), Tests::ReadBytes("model.md2"));
    // Nothing creates the directory "missing", so the file cannot be opened for writing.
    EXPECT_THROW(writer.Save("missing/model.md2"), CLoadingFailed);
}

} // namespace
