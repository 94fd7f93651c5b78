// Models on the recording render system: what they create, what Render binds and draws, their textures, and
// what a refused construction leaves behind.
#include "ModelTestFixture.h"
#include "OrnaTestFailures.h"
#include "OrnaTestImages.h"

#include <Orna/OrnaImage.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaResourceManager.h>
#include <Orna/OrnaTexture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>

using namespace Orna;
using Tests::CRecordingRenderSystem;
using Tests::TModelPtr;
using TLines = std::vector<std::string>;

namespace {

// Every vertex differs from the others in position, normal, colour and texture coordinates, so a
// mixed-up vertex or field shows when the buffer is compared.
const CModel::TVertex VERTICES[4] = {
    {{0, 0, 0}, {0, 0, 1}, 0xFF0000FFu, {0, 0}},
    {{1, 0, 0}, {0, 1, 0}, 0xFF00FF00u, {1, 0}},
    {{0, 1, 0}, {1, 0, 0}, 0xFFFF0000u, {0, 1}},
    {{1, 1, 0.5f}, {0, 0, -1}, 0x80FFFFFFu, {1, 1}},
};
// Two triangles that share the edge between vertices 1 and 2.
const std::vector<unsigned short> TWO_TRIANGLES = {0, 1, 2, 2, 1, 3};

class Model : public Tests::CModelTest
{
protected:
    TModelPtr Make(const std::vector<unsigned short>& indices, const std::string& texture = "")
    {
        // The handle takes the new model at once. If the constructor throws, no handle is made and
        // the exception reaches the test.
        return TModelPtr(new CModel(VERTICES, 4, indices.data(), indices.size(), texture));
    }

    void WriteImage(const std::string& file)
    {
        // The size of 4 x 2 is what the expected "CreateTexture(4x2, ...)" calls spell out.
        const CImage image = Tests::PatternImage(CVector2<int>(4, 2));
        CMediaManager::Instance().SaveMediaToFile(&image, CFile(file));
    }

    static bool IsRegistered(const std::string& name)
    {
        // Looks the texture up by name; an empty handle converts to false.
        return CSmartPtr<ITextureBase, CResourcePolicy>(CResourceManager::Instance().Get<ITextureBase>(name));
    }
};

} // namespace

TEST_F(Model, ConstructionCreatesTheDeclarationAndCopiesBothArraysIntoBuffers)
{
    TModelPtr model = Make(TWO_TRIANGLES);
    // The vertex buffer holds 4 elements of 36 bytes and the index buffer 6 of 2 bytes. The
    // numbers in the names run on across all kinds of resource, which is why the buffers are 2 and
    // 3. The extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ((TLines{"CreateDeclaration(Decl1, 4)", "CreateVB(VB2, 4, 36, 0)", "Lock(VB2, 0, 0, 0)", "Unlock(VB2)",
                      "CreateIB(IB3, 6, 2, 0)", "Lock(IB3, 0, 0, 0)", "Unlock(IB3)"}),
              Calls());

    const TDrawnMesh drawn = Drawn(*model);
    ASSERT_EQ(4u, drawn.Vertices.size());
    // Comparing raw bytes works because the fields fill the 36 bytes without padding: 12 + 12 + 4
    // + 8.
    EXPECT_EQ(0, std::memcmp(VERTICES, drawn.Vertices.data(), sizeof(VERTICES)));
    EXPECT_EQ(TWO_TRIANGLES, drawn.Indices);

    typedef std::tuple<std::uint32_t, TElementUsage, TElementType> TElement;
    std::vector<TElement> elements;
    // The declaration was remembered during the render inside Drawn, so this has to come after it.
    for (const TDeclarationElement& e : CRecordingRenderSystem::ElementsOf(m_RenderSystem.m_pLastDeclaration))
        elements.emplace_back(e.Stream, e.Usage, e.DataType);
    EXPECT_EQ((std::vector<TElement>{{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                     {0, ELT_USAGE_NORMAL, ELT_TYPE_FLOAT3},
                                     {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                     {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}}),
              elements);
    // The declaration packs its elements in order without gaps.
    EXPECT_EQ(12u, offsetof(CModel::TVertex, Normal));
    // Position and normal take 12 bytes each, and the colour 4 more, which puts the texture
    // coordinates at 28.
    EXPECT_EQ(24u, offsetof(CModel::TVertex, Color));
    EXPECT_EQ(28u, offsetof(CModel::TVertex, TexCoords));
}

TEST_F(Model, RenderBindsItsTextureDeclarationAndBuffersThenDrawsOnce)
{
    WriteImage("wall.png");
    TModelPtr textured = Make(TWO_TRIANGLES, "wall.png");
    TModelPtr plain = Make(TWO_TRIANGLES);
    EXPECT_EQ(nullptr, plain->GetTexture());
    // Drops the calls of both constructions, leaving those of the two renders.
    Calls();
    textured->Render();
    // The textured model has to go first: only then does the missing SetTexture of the second one
    // show that a model without a texture leaves the unit alone. Its resources are numbered 4 to
    // 6, after the three of the first model.
    plain->Render();
    // The second model leaves unit 0 as the first one set it.
    EXPECT_EQ((TLines{"SetTexture(0, wall.png)", "SetDeclaration(Decl1)", "SetVB(0, VB2, 36, 0, 3)", "SetIB(IB3, 2)",
                      "DrawIndexedPrimitives(0, 0, 2)", "SetDeclaration(Decl4)", "SetVB(0, VB5, 36, 0, 3)",
                      "SetIB(IB6, 2)", "DrawIndexedPrimitives(0, 0, 2)"}),
              Calls());
}

TEST_F(Model, SevenIndicesDrawTwoTriangles)
{
    // 7 / 3 rounds down to 2, so the last index is left over and not drawn.
    TModelPtr model = Make({0, 1, 2, 2, 1, 3, 0});
    Calls();
    model->Render();
    const TLines calls = Calls();
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ("DrawIndexedPrimitives(0, 0, 2)", calls.back());
}

TEST_F(Model, NullArraysAndIndicesBeyondTheVerticesAreRefusedBeforeAnythingIsCreated)
{
    // With 4 vertices the highest valid index is 3, so 4 is the first one out of range.
    const unsigned short beyond[3] = {0, 1, 4};
    const struct
    {
        const CModel::TVertex* Vertices;
        const unsigned short* Indices;
        const char* Condition;
    } cases[] = {
        {nullptr, TWO_TRIANGLES.data(), "pVertices != NULL"},
        {VERTICES, nullptr, "pIndices != NULL"},
        {VERTICES, beyond, "pIndices[i] < NbVertices"},
    };
    // Each case spoils one argument and keeps the others valid, so the condition named in the
    // message tells which check refused it.
    for (const auto& c : cases)
    {
        const std::string text =
            Tests::FailureMessage<CAssertException>([&] { CModel model(c.Vertices, 4, c.Indices, 3, ""); });
        // The comparison ends at the opening bracket, so it does not depend on what the message
        // puts after it.
        EXPECT_EQ(0u, text.find(std::string("Unsatisfied condition\n\n") + c.Condition + "\nOrnaModel (")) << text;
        EXPECT_EQ(TLines{}, Calls()) << c.Condition;
    }
}

TEST_F(Model, TextureFileIsAskedForInA8R8G8B8AndAnEmptyNameKeepsIt)
{
    WriteImage("wall.png");
    Calls();
    TModelPtr model = Make(TWO_TRIANGLES, "wall.png");
    const std::vector<std::string> calls = Calls();
    // Searches the log for this one call, since loading the texture makes others that do not
    // matter here.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "CreateTexture(4x2, PXF_A8R8G8B8, 0)"));
    CTexture* texture = model->GetTexture();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ("wall.png", texture->GetName());
    EXPECT_EQ(PXF_A8R8G8B8, texture->GetFormat());
    // Remembers the inner texture as well as its holder, so that a reload into the same holder
    // would be noticed below.
    const ITextureBase* bound = texture->GetTexture();
    Calls();

    model->SetTexture("");
    EXPECT_EQ(texture, model->GetTexture());
    EXPECT_EQ(bound, model->GetTexture()->GetTexture());
    // An empty log shows that the empty name neither loads nor releases anything on the render
    // system.
    EXPECT_EQ(TLines{}, Calls());
}

TEST_F(Model, SetTextureReplacesTheTextureAndReleasesTheOldOne)
{
    WriteImage("old.png");
    WriteImage("new.png");
    TModelPtr model = Make(TWO_TRIANGLES, "old.png");
    model->SetTexture("new.png");
    EXPECT_EQ("new.png", model->GetTexture()->GetName());
    // The model held the only reference to the old texture, so replacing it takes the name out of
    // the resource manager.
    EXPECT_FALSE(IsRegistered("old.png"));
    Calls();
    model->Render();
    // at() throws if nothing was logged, which fails the test instead of reading past the end.
    EXPECT_EQ("SetTexture(0, new.png)", Calls().at(0));
}

TEST_F(Model, FailedSetTextureLeavesAnEmptyHandleThatUnbindsUnitZero)
{
    WriteImage("old.png");
    TModelPtr model = Make(TWO_TRIANGLES, "old.png");
    EXPECT_THROW(model->SetTexture("missing.png"), CLoadingFailed);
    // The old texture is gone even though the new one failed to load, so a caller cannot count on
    // keeping it after the exception.
    EXPECT_FALSE(IsRegistered("old.png"));
    // The holder is still there but has no texture inside. This differs from a model made without
    // a texture, whose GetTexture returns null.
    ASSERT_NE(nullptr, model->GetTexture());
    EXPECT_EQ(nullptr, model->GetTexture()->GetTexture());
    Calls();
    model->Render();
    // An empty holder is still bound and so clears unit 0, while a model without a holder makes no
    // SetTexture call at all.
    EXPECT_EQ("SetTexture(0, null)", Calls().at(0));
}

TEST_F(Model, ImageFormMakesAnUnnamedTextureInTheImageFormat)
{
    for (TPixelFormat format : {PXF_L8, PXF_A8L8, PXF_A8R8G8B8})
    {
        CImage image = Tests::PatternImage(CVector2<int>(4, 2), format);
        // Empties the log in each round, so that a creation from an earlier format cannot satisfy
        // the search.
        Calls();
        TModelPtr model(new CModel(VERTICES, 4, TWO_TRIANGLES.data(), TWO_TRIANGLES.size(), &image));
        const std::vector<std::string> calls = Calls();
        const std::string creation = "CreateTexture(4x2, " + FormatToString(format) + ", 0)";
        EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), creation)) << creation;
        CTexture* texture = model->GetTexture();
        ASSERT_NE(nullptr, texture) << FormatToString(format);
        EXPECT_EQ(format, texture->GetFormat()) << FormatToString(format);
        EXPECT_EQ("", texture->GetName());
        // Compares the pixels read back from the texture with the source, so a copy that kept the
        // format but changed the contents would fail.
        EXPECT_EQ(Tests::ImageBytes(image), Tests::ImageBytes(texture->GetPixels())) << FormatToString(format);
    }
    // The typed null selects the constructor that takes an image; the result is a model without a
    // texture.
    TModelPtr none(new CModel(VERTICES, 4, TWO_TRIANGLES.data(), TWO_TRIANGLES.size(), static_cast<CImage*>(nullptr)));
    EXPECT_EQ(nullptr, none->GetTexture());
}

TEST_F(Model, ConstructorThatFailsOnItsTextureLeavesNothingBehind)
{
    // The texture is loaded after the declaration and buffers exist, so its failure has to undo
    // all three. The destructor of a model whose constructor threw does not run, so this happens
    // while the exception unwinds.
    EXPECT_THROW(Make(TWO_TRIANGLES, "missing.png"), CLoadingFailed);
    const TLines calls = Calls();
    // Guards the subtraction below, which needs at least three calls in the log.
    ASSERT_LE(3u, calls.size());
    // The deletions come last and in the reverse order of creation. Calls before them are not
    // compared.
    EXPECT_EQ((TLines{"Delete(IB3)", "Delete(VB2)", "Delete(Decl1)"}), TLines(calls.end() - 3, calls.end()));
}

TEST_F(Model, LastReleaseFreesTheTextureThenTheBuffersAndTheDeclaration)
{
    WriteImage("wall.png");
    TModelPtr model = Make(TWO_TRIANGLES, "wall.png");
    Calls();
    // Clears the only handle, which destroys the model here and not at the end of the test.
    model = nullptr;
    EXPECT_FALSE(IsRegistered("wall.png"));
    // The log holds the three deletions and nothing else; that the texture went too is seen from
    // its name being unregistered.
    EXPECT_EQ((TLines{"Delete(IB3)", "Delete(VB2)", "Delete(Decl1)"}), Calls());
}
