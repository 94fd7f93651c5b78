// CShader handles: sharing by name, releasing, and the values their parameter setters hand to the program.
#include "OrnaTestFailures.h"
#include "ShaderTest.h"

#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaShader.h>
#include <Orna/OrnaTexture.h>

#include <filesystem>
#include <functional>

using namespace Orna;
using namespace Orna::Tests;

namespace {

typedef std::vector<std::string> TCalls;

class ShaderHandle : public CShaderTest
{
};

TEST_F(ShaderHandle, SameNameTwice_CompilesOnceAndBothHandlesShareTheProgram)
{
    // TakeCalls empties the list it returns, so each expectation below covers only the calls since
    // the one before. The first Unload leaves that list empty because the second handle still
    // holds the program; only the second Unload deletes it.
    CShader first;
    CShader second;
    first.LoadFromFile("tint.pcg");
    // A second compile or read of the file would fail now.
    WriteFile("tint.pcg", "not a program");
    second.LoadFromFile("tint.pcg");

    ASSERT_NE(nullptr, first.GetShader());
    EXPECT_EQ(first.GetShader(), second.GetShader());
    // The number after the name is the stage as an integer: 1 for a .pcg program, 0 for a .vcg
    // one.
    EXPECT_EQ((TCalls{"CreateShader(Shader1, 1)"}), m_RenderSystem.TakeCalls());
    first.Unload();
    EXPECT_EQ(TCalls{}, m_RenderSystem.TakeCalls());
    second.Unload();
    EXPECT_EQ((TCalls{"Delete(Shader1)"}), m_RenderSystem.TakeCalls());
}

TEST_F(ShaderHandle, BareNameThroughSearchPath_IsRegisteredUnderTheBareName)
{
    std::filesystem::create_directory("Shaders");
    WriteFile("Shaders/scaled.vcg", MOVE_PROGRAM);
    CMediaManager::Instance().AddSearchPath("Shaders");
    CShader bare;
    CShader full;
    // Both handles end up at the same file on disk, but sharing goes by the name given to
    // LoadFromFile. Two spellings therefore mean two compiles and two programs.
    bare.LoadFromFile("scaled.vcg");
    full.LoadFromFile("Shaders\\scaled.vcg");

    EXPECT_EQ("scaled.vcg", bare.GetShader()->GetName());
    EXPECT_EQ("Shaders\\scaled.vcg", full.GetShader()->GetName());
    EXPECT_NE(bare.GetShader(), full.GetShader());
    EXPECT_EQ((TCalls{"CreateShader(Shader1, 0)", "CreateShader(Shader2, 0)"}), m_RenderSystem.TakeCalls());
}

TEST_F(ShaderHandle, ProgramFoundThroughSearchPath_IncludesFilesFromItsOwnFolder)
{
    std::filesystem::create_directory("Shaders");
    WriteFile("Shaders/moved.vcg", "#include \"move.cgh\"\n");
    // The included file exists only in Shaders and not in the working directory, so the compile
    // succeeds only if the include is looked up beside the program that names it.
    WriteFile("Shaders/move.cgh", MOVE_PROGRAM);
    CMediaManager::Instance().AddSearchPath("Shaders");
    CShader shader;
    shader.LoadFromFile("moved.vcg");

    ASSERT_NE(nullptr, shader.GetShader());
    EXPECT_EQ((TCalls{"CreateShader(Shader1, 0)"}), m_RenderSystem.TakeCalls());
}

TEST_F(ShaderHandle, Extension_ChoosesTheStage)
{
    // On a case-sensitive file system move.vcg would not answer to the upper-case name, so the
    // case needs a file of its own.
    WriteFile("MOVE.VCG", MOVE_PROGRAM);
    const struct
    {
        const char* File;
        TShaderType Type;
    } cases[] = {{"move.vcg", SHADER_VERTEX}, {"tint.pcg", SHADER_PIXEL}, {"MOVE.VCG", SHADER_VERTEX}};
    for (const auto& test : cases)
    {
        CShader shader;
        shader.LoadFromFile(test.File);
        EXPECT_EQ(test.Type, shader.GetShader()->GetType()) << test.File;
    }
}

TEST_F(ShaderHandle, LastHolderDestroysTheProgram_ThenItsNameIsFree)
{
    {
        // Three handles come to share one program. Unloading the first and assigning an empty
        // handle to the second leaves `assigned` as the last holder, so the Delete is recorded
        // only when the block ends.
        CShader original;
        original.LoadFromFile("tint.pcg");
        CShader copy(original);
        CShader assigned;
        assigned = copy;
        original.Unload();
        copy = CShader();
        EXPECT_EQ(assigned.GetShader()->GetName(), "tint.pcg");
        EXPECT_EQ((TCalls{"CreateShader(Shader1, 1)"}), m_RenderSystem.TakeCalls());
    }
    EXPECT_EQ((TCalls{"Delete(Shader1)"}), m_RenderSystem.TakeCalls());

    CShader again;
    again.LoadFromFile("tint.pcg");
    // A new object, Shader2, shows that the name was free again and the file was compiled anew,
    // not that the deleted program was handed out.
    EXPECT_EQ((TCalls{"CreateShader(Shader2, 1)"}), m_RenderSystem.TakeCalls());
}

TEST_F(ShaderHandle, LoadingAnotherFile_ReleasesThePreviousProgramFirst)
{
    CShader shader;
    shader.LoadFromFile("tint.pcg");
    shader.LoadFromFile("move.vcg");

    // The order matters: the old program is deleted before the new one is created, so the two
    // never exist side by side for one handle.
    EXPECT_EQ((TCalls{"CreateShader(Shader1, 1)", "Delete(Shader1)", "CreateShader(Shader2, 0)"}),
              m_RenderSystem.TakeCalls());
    EXPECT_EQ(SHADER_VERTEX, shader.GetShader()->GetType());
}

TEST_F(ShaderHandle, ATextureOfTheSameName_IsNotTakenForTheProgramNorTheProgramForATexture)
{
    CTexture texture;
    texture.Create(CVector2<int>(2, 2), PXF_A8R8G8B8, 0, "tint.pcg");
    // Drops the calls and log entries of the texture's creation, so that the expectations below
    // see only what loading the program causes.
    m_RenderSystem.TakeCalls();
    Log().Clear();

    CShader shader;
    shader.LoadFromFile("tint.pcg");
    ASSERT_NE(nullptr, shader.GetShader());
    EXPECT_EQ(SHADER_PIXEL, shader.GetShader()->GetType());
    EXPECT_EQ((TCalls{"CreateShader(Shader1, 1)"}), m_RenderSystem.TakeCalls());
    EXPECT_EQ(std::vector<std::string>{"WARNING - tint.pcg : resource already loaded !"}, Log().Entries());

    // Now the program was the last to take the name, so this checks the opposite direction: asking
    // for a texture must neither return the program nor fall back to the first texture.
    CTexture other;
    other.Create(CVector2<int>(2, 2), PXF_A8R8G8B8, 0, "tint.pcg");
    ASSERT_NE(nullptr, other.GetTexture());
    EXPECT_NE(texture.GetTexture(), other.GetTexture()) << "the program's name is taken for the first texture";
    // The two classes are unrelated as far as the comparison goes, so the addresses are compared
    // as plain pointers.
    EXPECT_NE(static_cast<const void*>(shader.GetShader()), static_cast<const void*>(other.GetTexture()));
    EXPECT_EQ(CVector2<int>(2, 2), other.GetSize());
}

TEST_F(ShaderHandle, Unload_OnAnEmptyHandleDoesNothing)
{
    CShader shader;
    shader.Unload();
    EXPECT_EQ(nullptr, shader.GetShader());
    EXPECT_EQ(TCalls{}, m_RenderSystem.TakeCalls());
}

TEST_F(ShaderHandle, ProgramOutlivingItsLoader_IsReleasedWithAWarning)
{
    CShader shader;
    shader.LoadFromFile("tint.pcg");
    // The loaders go with the media manager, and their contexts with them.
    CMediaManager::Destroy();
    Log().Clear();
    // The render system's object is still deleted, although its Cg program is already gone. The Cg
    // error has to end up in the log, because an exception leaving Unload would fail the test.
    shader.Unload();

    EXPECT_EQ((TCalls{"CreateShader(Shader1, 1)", "Delete(Shader1)"}), m_RenderSystem.TakeCalls());
    EXPECT_EQ((TCalls{"WARNING - tint.pcg : CG_INVALID_PROGRAM_HANDLE: the handle names no live program"}),
              Log().Entries());
}

// The parameter setters, applied to a program whose render system records what it receives.
typedef std::function<void(CShader&)> TSetter;

// One setter call with the exact text the render system must record for it; Value only labels the
// case in a failure message.
struct TParameterCase
{
    const char* Value;
    TSetter Set;
    const char* Recorded;
};

// Each element holds its own index, so a reordered matrix shows at once: a transposed one would be
// recorded as 0, 4, 8, 12 and so on.
CMatrix4 CountingMatrix()
{
    CMatrix4 matrix;
    for (int element = 0; element < 16; ++element)
        matrix.Data()[element] = static_cast<float>(element);
    return matrix;
}

TEST_F(ShaderHandle, SetParameter_SendsFourFloatsOrTheMatrixAsStored)
{
    // Scalars and shorter vectors are filled up with zeros to four floats. Colours become
    // fractions of 255 in the order red, green, blue, alpha: 0x33 is 51, and 51 / 255 gives 0.2.
    const TParameterCase cases[] = {
        {"float", [](CShader& s) { s.SetParameter("P", 2.0f); }, "SetParameter(Shader1, P, 2, 0, 0, 0)"},
        {"vector 2", [](CShader& s) { s.SetParameter("P", CVector2<float>(0.5f, -1)); },
         "SetParameter(Shader1, P, 0.5, -1, 0, 0)"},
        {"vector 3", [](CShader& s) { s.SetParameter("P", CVector3<float>(1, 2, 3)); },
         "SetParameter(Shader1, P, 1, 2, 3, 0)"},
        {"vector 4", [](CShader& s) { s.SetParameter("P", CVector4<float>(1, 2, 3, 4)); },
         "SetParameter(Shader1, P, 1, 2, 3, 4)"},
        {"opaque red", [](CShader& s) { s.SetParameter("P", CColor(255, 0, 0, 255)); },
         "SetParameter(Shader1, P, 1, 0, 0, 1)"},
        {"channels in order", [](CShader& s) { s.SetParameter("P", CColor(0x33, 0x66, 0x99, 0xCC)); },
         "SetParameter(Shader1, P, 0.2, 0.4, 0.6, 0.8)"},
        {"matrix", [](CShader& s) { s.SetParameter("P", CountingMatrix()); },
         "SetParameter(Shader1, P, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)"},
    };
    CShader shader;
    shader.LoadFromFile("tint.pcg");
    // Removes the CreateShader call, so that each case compares against exactly one recorded line.
    m_RenderSystem.TakeCalls();
    for (const TParameterCase& test : cases)
    {
        test.Set(shader);
        EXPECT_EQ(TCalls{test.Recorded}, m_RenderSystem.TakeCalls()) << test.Value;
    }
}

TEST_F(ShaderHandle, SetParameter_OnAnEmptyHandleAsserts)
{
    const TSetter setters[] = {
        [](CShader& s) { s.SetParameter("P", 2.0f); },
        [](CShader& s) { s.SetParameter("P", CVector2<float>()); },
        [](CShader& s) { s.SetParameter("P", CVector3<float>()); },
        [](CShader& s) { s.SetParameter("P", CVector4<float>()); },
        [](CShader& s) { s.SetParameter("P", CColor()); },
        [](CShader& s) { s.SetParameter("P", CMatrix4()); },
    };
    // The text stops at the bracket before the source position, so the check does not depend on
    // where in that file the assertion stands. rfind with position 0 matches only at the start of
    // the message.
    const std::string expected = "Unsatisfied condition\n\nm_pData != NULL\nOrnaSmartPtr (";
    for (const TSetter& set : setters)
    {
        // Each overload is tried on a handle of its own that never held a program, so one failing
        // setter cannot influence the next.
        CShader empty;
        const std::string message = FailureMessage<CAssertException>([&] { set(empty); });
        EXPECT_EQ(0u, message.rfind(expected, 0)) << message;
    }
}

} // namespace
