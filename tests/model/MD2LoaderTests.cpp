// The MD2 loader through the media manager: the vertices, normals, colours, texture coordinates and indices it
// decodes, and the files it refuses.
#include "ModelFileWriter.h"
#include "ModelTestFixture.h"
#include "OrnaTestFailures.h"

#include <Orna/OrnaMD2Loader.h>
#include <Orna/OrnaMDLQ1Loader.h>
#include <Orna/OrnaMediaManager.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace Orna;
using Tests::CMD2File;
using Tests::Cut;
using Tests::Patched;
using Tests::TMD2Corner;
using Tests::TModelPtr;
using TBytes = std::vector<unsigned char>;

namespace {

// Expected for a wrong ident or version and also for files of 0 and 4 bytes, which are too short
// to hold both. A file cut at 40 bytes has both and gets the header message instead, so the ident
// and version must be judged before the header's full length.
const char* const NOT_MD2 = "The file is not a valid model MD2 !";

// Corners of distinct positions, normal indices (the table's first, a middle and its last entry) and texture
// coordinates, on a 64 x 32 skin.
const TMD2Corner CORNERS[3] = {{{1, 2, 3, 0}, {0, 0}}, {{4, 5, 6, 5}, {32, 16}}, {{7, 8, 9, 161}, {64, 32}}};

// The valid base that the other tests alter: three vertices, three texture coordinates, one
// triangle and one frame on a 64 x 32 skin. Scale and translation stay at their defaults, which
// leave the coordinates as they are, so the byte 7 decodes to 7.0.
CMD2File OneTriangle()
{
    CMD2File file;
    file.AddTriangle(CORNERS);
    return file;
}

class MD2Loader : public Tests::CModelTest
{
protected:
    // Checks on each load that an MD2 model comes without a texture. The model is released on
    // return, so the mesh handed back must hold its own copy of the data.
    TDrawnMesh LoadMesh(const CMD2File& file)
    {
        TModelPtr model = Load("model.md2", file.Bytes());
        EXPECT_EQ(nullptr, model->GetTexture());
        return Drawn(*model);
    }
};

} // namespace

TEST_F(MD2Loader, OneTriangleGivesThreeVerticesDrawnInReversedOrder)
{
    const TDrawnMesh mesh = LoadMesh(OneTriangle());
    ASSERT_EQ(3u, mesh.Vertices.size());
    // Vertices stay in file order and only the indices are reversed, which flips the winding of
    // the triangle. Reversing both would cancel out.
    EXPECT_EQ((std::vector<unsigned short>{2, 1, 0}), mesh.Indices);

    const CVector3<float> positions[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Entries 0, 5 and 161 of the normal table, in the order of CORNERS. 161 is the last valid
    // index, so this also covers the upper end of the table.
    const CVector3<float> normals[3] = {{-0.525731f, 0, 0.850651f}, {0, 0, 1}, {-0.688191f, -0.587785f, -0.425325f}};
    // Texel coordinates over the skin size: (32 / 64, 16 / 32) gives (0.5, 0.5) and (64 / 64, 32 /
    // 32) gives (1, 1). These quotients are exact in floating point, so they can be compared with
    // ==.
    const CVector2<float> texCoords[3] = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    // The expected colour goes through the fixture's render system because the vertex holds the
    // packed form that the renderer asks for, not a CColor.
    const std::uint32_t white = static_cast<std::uint32_t>(m_RenderSystem.ConvertColor(CColor(255, 255, 255, 255)));
    for (int k = 0; k < 3; ++k)
    {
        Tests::ExpectVector(positions[k], mesh.Vertices[k].Position, "position");
        Tests::ExpectVector(normals[k], mesh.Vertices[k].Normal, "normal");
        EXPECT_EQ(white, mesh.Vertices[k].Color);
        EXPECT_EQ(texCoords[k], mesh.Vertices[k].TexCoords);
    }
}

TEST_F(MD2Loader, EachTriangleKeepsItsCornersAndReversesThemInTheIndices)
{
    CMD2File file = OneTriangle();
    // The x values 10, 20 and 30 tell the corners apart. The second triangle must start at vertex
    // 3 and so be indexed 5, 4, 3: a base of 3 times the triangle number, with the corners
    // reversed inside each triangle.
    file.AddTriangle({{{10, 0, 0, 0}, {0, 0}}, {{20, 0, 0, 0}, {0, 0}}, {{30, 0, 0, 0}, {0, 0}}});
    const TDrawnMesh mesh = LoadMesh(file);
    EXPECT_EQ((std::vector<unsigned short>{2, 1, 0, 5, 4, 3}), mesh.Indices);
    ASSERT_EQ(6u, mesh.Vertices.size());
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(10.0f * (k + 1), mesh.Vertices[3 + k].Position.x) << k;
}

TEST_F(MD2Loader, PositionsAreTheCompressedCoordinatesScaledAndTranslated)
{
    // Each component is byte * scale + translate. The third case gives 2 * 0.5 + 1 = 2, 3 * 2 + 0
    // = 6 and 4 * -1 + 8 = 4. Zero bytes leave the translation alone whatever the scale. The byte
    // 255 must be read as unsigned: 255 * 0.125 = 31.875, where a signed reading would give
    // -0.125.
    const struct
    {
        Tests::TFileVertex Vertex;
        float Scale[3];
        float Translate[3];
        CVector3<float> Position;
    } cases[] = {
        {{0, 0, 0, 0}, {1, 1, 1}, {-10, 5, 0}, {-10, 5, 0}},
        {{0, 0, 0, 0}, {3, -7, 100}, {-10, 5, 0}, {-10, 5, 0}},
        {{2, 3, 4, 0}, {0.5f, 2, -1}, {1, 0, 8}, {2, 6, 4}},
        {{255, 128, 1, 0}, {0.125f, 0.5f, 4}, {0, -64, -2}, {31.875f, 0, 2}},
    };
    for (const auto& c : cases)
    {
        CMD2File file;
        // All three corners are the same, so looking at vertex 0 is enough and the reversed
        // drawing order plays no part.
        file.AddTriangle({{c.Vertex, {0, 0}}, {c.Vertex, {0, 0}}, {c.Vertex, {0, 0}}});
        std::copy(c.Scale, c.Scale + 3, file.Scale);
        std::copy(c.Translate, c.Translate + 3, file.Translate);
        const TDrawnMesh mesh = LoadMesh(file);
        ASSERT_EQ(3u, mesh.Vertices.size());
        Tests::ExpectVector(c.Position, mesh.Vertices[0].Position, "position");
    }
}

TEST_F(MD2Loader, TextureCoordinatesAreDividedByTheSkinSize)
{
    // The results are neither clamped nor wrapped: -16 / 64 = -0.25 and 48 / 32 = 1.5. The
    // negative case also needs the record read as signed, since -16 taken as an unsigned 16-bit
    // value is 65520 and would give 1023.75. The 1 x 1 skin shows that the divisor is the size
    // itself, not the size minus one.
    const struct
    {
        std::int32_t Width, Height;
        Tests::TMD2TexCoord Record;
        CVector2<float> TexCoords;
    } cases[] = {
        {256, 128, {128, 32}, {0.5f, 0.25f}},
        {64, 32, {-16, 48}, {-0.25f, 1.5f}},
        {1, 1, {3, 0}, {3, 0}},
    };
    for (const auto& c : cases)
    {
        CMD2File file;
        file.SkinWidth = c.Width;
        file.SkinHeight = c.Height;
        file.AddTriangle({{{0, 0, 0, 0}, c.Record}, {{0, 0, 0, 0}, c.Record}, {{0, 0, 0, 0}, c.Record}});
        const TDrawnMesh mesh = LoadMesh(file);
        ASSERT_EQ(3u, mesh.Vertices.size());
        EXPECT_EQ(c.TexCoords, mesh.Vertices[0].TexCoords) << c.Width << "x" << c.Height;
    }
}

TEST_F(MD2Loader, AsManyTrianglesAsSixteenBitIndicesAddressLoad)
{
    CMD2File file;
    // Each triangle gets three vertices of its own, so 21845 of them use 65535 vertices with
    // indices 0 to 65534. One more would need index 65537, which does not fit in 16 bits; the
    // refusal of 21846 is checked with the malformed files.
    for (int t = 0; t < 21845; ++t)
        file.AddTriangle(CORNERS);
    TModelPtr model = Load("big.md2", file.Bytes());
    const TDrawnMesh mesh = Drawn(*model);
    ASSERT_EQ(65535u, mesh.Indices.size());
    // The last triangle is number 21844, whose vertices start at 3 * 21844 = 65532. A wrapped
    // index would show here first.
    EXPECT_EQ((std::vector<unsigned short>{65534, 65533, 65532}),
              std::vector<unsigned short>(mesh.Indices.end() - 3, mesh.Indices.end()));
    Calls();
    model->Render();
    // The last argument counts triangles, not the 65535 indices. Only the last recorded call is
    // compared, so state set before the draw does not matter.
    EXPECT_EQ("DrawIndexedPrimitives(0, 0, 21845)", Calls().back());
}

TEST_F(MD2Loader, MalformedFilesAreRefusedWithWhatIsWrongAndNothingIsBuilt)
{
    const std::size_t size = OneTriangle().Bytes().size();
    // An offset equal to the file size passes the offset check and fails only because no bytes
    // follow it; end + 1 is already outside the file. The cases below use both, and they expect
    // different messages.
    const std::int32_t end = static_cast<std::int32_t>(size);
    // Some cases depend on the order of the checks: 21846 triangles must meet the index limit
    // before the file size, while 21845 passes the limit and fails on the size. The huge counts
    // need sizes computed in more than 32 bits: 1 << 30 texture coordinates of 4 bytes come to
    // 2^32, which would wrap to 0 and seem to fit.
    const struct
    {
        const char* Name;
        // Takes the file by value, so a case may change it freely before turning it into bytes.
        // Structural changes are made on the CMD2File; header fields are patched in the finished
        // bytes, where the writer can no longer correct them.
        std::function<TBytes(CMD2File)> Break;
        std::string Message;
    } cases[] = {
        {"another ident", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::IDENT, 0x32504448); }, NOT_MD2},
        {"version 7", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::VERSION, 7); }, NOT_MD2},
        {"empty", [](CMD2File f) { return Cut(f.Bytes(), 0); }, NOT_MD2},
        {"ident only", [](CMD2File f) { return Cut(f.Bytes(), 4); }, NOT_MD2},
        {"cut in the header", [](CMD2File f) { return Cut(f.Bytes(), 40); }, "The file ends inside the header"},
        {"cut in the frame", [size](CMD2File f) { return Cut(f.Bytes(), size - 1); },
         "The file ends inside the first frame"},
        {"negative vertex count", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_XYZ, -1); },
         "The number of vertices is negative"},
        {"negative texture-coordinate count", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_ST, -5); },
         "The number of texture coordinates is negative"},
        {"negative triangle count", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_TRIS, -1); },
         "The number of triangles is negative"},
        {"no triangle", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_TRIS, 0); },
         "The model has no triangle"},
        {"too many triangles", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_TRIS, 21846); },
         "The model has 21846 triangles, more than the 21845 that 16-bit indices can address"},
        {"more triangles than the file holds", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_TRIS, 21845); },
         "The file ends inside the triangles"},
        {"more texture coordinates than the file holds",
         [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_ST, 1 << 30); },
         "The file ends inside the texture coordinates"},
        {"more vertices than the file holds",
         [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_XYZ, 0x7FFFFFFF); },
         "The file ends inside the first frame"},
        {"no frame", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::NUM_FRAMES, 0); }, "The model has no frame"},
        {"zero skin width", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::SKIN_WIDTH, 0); },
         "The skin size is 0 x 32, not a positive size"},
        {"negative skin height", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::SKIN_HEIGHT, -32); },
         "The skin size is 64 x -32, not a positive size"},
        {"texture coordinates before the file", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::OFS_ST, -4); },
         "The offset of the texture coordinates lies outside the file"},
        {"triangles after the file", [end](CMD2File f) { return Patched(f.Bytes(), CMD2File::OFS_TRIS, end + 1); },
         "The offset of the triangles lies outside the file"},
        {"frame at the end of the file", [end](CMD2File f) { return Patched(f.Bytes(), CMD2File::OFS_FRAMES, end); },
         "The file ends inside the first frame"},
        {"frame far after the file", [](CMD2File f) { return Patched(f.Bytes(), CMD2File::OFS_FRAMES, 0x7FFFFFFF); },
         "The offset of the first frame lies outside the file"},
        {"cut in a later frame",
         [](CMD2File f) {
             f.AddFrame("frame002");
             // The frames come last in the file, so losing one byte spoils only the second frame.
             // The first is still whole, hence the message about the frames and not about the
             // first frame.
             return Cut(f.Bytes(), f.Bytes().size() - 1);
         },
         "The file ends inside the frames"},
        {"more frames than the file holds",
         [](CMD2File f) {
             f.AddFrame("frame002");
             // Two frames are present and over two thousand million are claimed. In 32 bits,
             // 0x7FFFFFFF * 52 would wrap to -52 and slip past a plain comparison with the file
             // size.
             return Patched(f.Bytes(), CMD2File::NUM_FRAMES, 0x7FFFFFFF);
         },
         "The file ends inside the frames"},
        {"frames smaller than their vertices",
         [](CMD2File f) {
             f.AddFrame("frame002");
             // A frame takes 40 bytes for its scale, translation and name, plus 4 per vertex: 40 +
             // 3 * 4 = 52. The value 40 leaves no room for vertices, so successive frames would
             // overlap.
             return Patched(f.Bytes(), CMD2File::FRAME_SIZE, 40);
         },
         "The frame size is 40 bytes, not the 52 of a frame of 3 vertices"},
        {"negative frame size",
         [](CMD2File f) {
             f.AddFrame("frame002");
             // The right size with the wrong sign: used as a step between frames it would lead
             // backwards, out of the frame data.
             return Patched(f.Bytes(), CMD2File::FRAME_SIZE, -52);
         },
         "The frame size is -52 bytes, not the 52 of a frame of 3 vertices"},
        {"normal index 162 in a later frame",
         [](CMD2File f) {
             f.AddFrame("frame002");
             f.AddFrame("frame003");
             // MoreFrames starts after the first frame, so its element 1 is frame 2 in the
             // message, which counts from zero, although its name is "frame003".
             f.MoreFrames[1].Vertices[1].Normal = 162;
             return f.Bytes();
         },
         "Vertex 1 of frame 2 has the normal index 162, beyond the 162 normals"},
        {"vertex index out of range",
         [](CMD2File f) {
             // With three vertices the valid indices are 0 to 2, so 3 is the first one out of
             // range.
             f.Triangles[0].Vertices[1] = 3;
             return f.Bytes();
         },
         "Triangle 0 refers to vertex 3 of 3"},
        {"texture-coordinate index out of range",
         [](CMD2File f) {
             // The largest 16-bit value must appear in the message as 65535; a signed reading
             // would make it -1 and could pass a check of the upper bound alone.
             f.Triangles[0].TexCoords[2] = 65535;
             return f.Bytes();
         },
         "Triangle 0 refers to texture coordinates 65535 of 3"},
        {"normal index 162",
         [](CMD2File f) {
             // The table has 162 entries, 0 to 161, so 162 is the first index beyond it. For the
             // first frame the message names no frame.
             f.Vertices[2].Normal = 162;
             return f.Bytes();
         },
         "Vertex 2 has the normal index 162, beyond the 162 normals"},
    };
    // OneTriangle() is called anew for each case, so no change carries over to the next one.
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses("bad.md2", c.Break(OneTriangle()), "CMD2Loader::LoadFromFile", "OrnaMD2Loader", c.Message))
            << c.Name;
}

TEST_F(MD2Loader, NormalIndexBeyondTheTableIsFoundAtAnyVertexOfAnyFrame)
{
    // 21 vertices a frame: the check takes the records 16 at a time, then one by one. The coordinates are 255 in
    // every record, so that only a normal index can make it refuse the file.
    CMD2File file;
    // Seven triangles of three corners make 21 vertices: one block of 16 and a rest of 5. The
    // valid indices include 161, the highest allowed, so a bound set one too low would refuse this
    // file.
    for (int t = 0; t < 7; ++t)
        file.AddTriangle({{{255, 255, 255, 161}, {0, 0}}, {{255, 255, 255, 0}, {0, 0}}, {{255, 255, 255, 80}, {0, 0}}});
    file.AddFrame("frame002");
    file.AddFrame("frame003");
    // The unbroken file has to load first. Otherwise the refusals below might come from something
    // other than the index they change.
    EXPECT_EQ("no exception", LoadFailure("fine.md2", file.Bytes()));

    // The positions cover both ends of the block of 16 (0 and 15), its inside (3 and 8) and the
    // rest (16 and 20), spread over the three frames. 162 is the first bad value and 255 the
    // largest a byte can hold, which a signed comparison would take for -1.
    const struct
    {
        std::size_t Frame;
        std::size_t Vertex;
        std::uint8_t Normal;
        std::string Message;
    } cases[] = {
        {0, 0, 162, "Vertex 0 has the normal index 162, beyond the 162 normals"},
        {0, 15, 255, "Vertex 15 has the normal index 255, beyond the 162 normals"},
        {0, 20, 163, "Vertex 20 has the normal index 163, beyond the 162 normals"},
        {1, 8, 200, "Vertex 8 of frame 1 has the normal index 200, beyond the 162 normals"},
        {2, 16, 162, "Vertex 16 of frame 2 has the normal index 162, beyond the 162 normals"},
        {2, 3, 255, "Vertex 3 of frame 2 has the normal index 255, beyond the 162 normals"},
    };
    for (const auto& c : cases)
    {
        // A fresh copy for each case leaves exactly one bad index in the file, so the vertex and
        // frame in the message can only be those of that case. Frame 0 lives in Vertices and frame
        // n in MoreFrames[n - 1].
        CMD2File broken = file;
        (c.Frame == 0 ? broken.Vertices : broken.MoreFrames[c.Frame - 1].Vertices)[c.Vertex].Normal = c.Normal;
        EXPECT_TRUE(Refuses("bad.md2", broken.Bytes(), "CMD2Loader::LoadFromFile", "OrnaMD2Loader", c.Message))
            << c.Message;
    }
}

TEST_F(MD2Loader, RefusalIsLogged)
{
    // Entries left from the set-up would upset the count of exactly one below.
    Log().Clear();
    LoadFailure("bad.md2", Patched(OneTriangle().Bytes(), CMD2File::VERSION, 7));
    ASSERT_EQ(1u, Log().Entries().size());
    // Position 0 makes this a comparison of the beginning. It stops after the L so that the text
    // that follows can change without breaking the test.
    EXPECT_EQ(0u, Log().Entries()[0].find("EXCEPTION CLoadingFailed in CMD2Loader::LoadFromFile --> Error in the load "
                                          "of 'bad.md2' (OrnaMD2Loader, L"));
}

TEST_F(MD2Loader, MissingFileFolderOrPipeIsRefusedAsNotOpenedWithoutWaitingForAWriter)
{
    std::filesystem::create_directory("folder.md2");
    // Opening a pipe for plain reading blocks until some process opens it for writing. Nobody does
    // here, so a loader that simply opened the path would hang the test instead of failing it.
    // mkfifo also fails if the name already exists, so the working directory must not hold an
    // earlier pipe.
    ASSERT_EQ(0, mkfifo("pipe.md2", 0644));
    CMD2Loader loader;
    // The loader is called directly, and all three kinds of path must give the same message. A
    // folder needs the check too, because POSIX systems let a directory be opened for reading and
    // fail only when it is read.
    for (const char* file : {"missing.md2", "folder.md2", "pipe.md2"})
        EXPECT_EQ(0u, Tests::FailureMessage<CLoadingFailed>([&] { loader.LoadFromFile(file); })
                          .find(Tests::LoaderFailureText("CMD2Loader::LoadFromFile", "OrnaMD2Loader", file,
                                                         "The file cannot be opened")))
            << file;
}

TEST_F(MD2Loader, RootRegistersBothModelLoadersForTheirExtensionsAndNeitherSaves)
{
    CMediaManager& media = CMediaManager::Instance();
    // The cast gives null both for a missing loader and for one of another class, so one check
    // covers both. The capital letters in "a.MD2" show that the extension is matched without
    // regard to case.
    EXPECT_NE(nullptr, dynamic_cast<CMD2Loader*>(media.FindLoader<CModel>(CFile("a.MD2"))));
    EXPECT_NE(nullptr, dynamic_cast<CMDLQ1Loader*>(media.FindLoader<CModel>(CFile("a.mdl"))));
    for (const char* file : {"out.md2", "out.mdl"})
        EXPECT_NE(std::string::npos, Tests::FailureMessage<CLoadingFailed>([&] {
                                         // The model passed is null, so the refusal has to come
                                         // before anything reads the model.
                                         media.SaveMediaToFile<CModel>(nullptr, CFile(file));
                                     }).find("The loader registered for this format does not take care of the export"))
            << file;
}
