// The shader loaders the root registers: what they refuse before compiling, how a compile failure reads, and the
// engine's Cg error callback.
#include "OrnaTestFailures.h"
#include "ShaderTest.h"

#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaShader.h>

#include <filesystem>
#include <typeinfo>

using namespace Orna;
using namespace Orna::Tests;

namespace {

typedef std::vector<std::string> TCalls;

const std::string LOAD_FAILED = "EXCEPTION CLoadingFailed in CShadersLoader::LoadFromFile";

// The full text of a loader failure up to its file and line, which follow it.
std::string FailureText(const std::string& file, const std::string& message)
{
    return LOAD_FAILED + "\nError in the load of '" + file + "'\n" + message + "\nFile: 'OrnaShadersLoader' Line: ";
}

// The one-line form of the same failure, as the log receives it, cut off within the source
// position so that the expectation holds wherever the throw stands.
std::string ShortText(const std::string& file)
{
    return LOAD_FAILED + " --> Error in the load of '" + file + "' (OrnaShadersLoader, L";
}

class ShadersLoader : public CShaderTest
{
protected:
    // Loads the file into a handle that held a program before, which must be released and leave the handle
    // empty; returns the failure's full text.
    std::string FailedLoad(const std::string& file)
    {
        CShader shader;
        shader.LoadFromFile("move.vcg");
        // The name has to be read while the handle still holds the program, since the failed load
        // releases it.
        const std::string previous = CRecordingRenderSystem::NameOf(shader.GetShader());
        m_RenderSystem.TakeCalls();
        Log().Clear();
        const std::string message = FailureMessage<CLoadingFailed>([&] { shader.LoadFromFile(file); });
        EXPECT_EQ(nullptr, shader.GetShader()) << file;
        // The deletion must be the only call. That also proves that no CreateShader was reached,
        // so a program that fails to compile never gets to the render system.
        EXPECT_EQ(TCalls{"Delete(" + previous + ")"}, m_RenderSystem.TakeCalls()) << file;
        return message;
    }

    bool LastLogStartsWith(const std::string& text)
    {
        // The search with position 0 can match only at the start of the entry. An empty log counts
        // as a mismatch, which keeps back() from being called on it.
        return !Log().Entries().empty() && Log().Entries().back().rfind(text, 0) == 0;
    }
};

TEST_F(ShadersLoader, StageTheRenderSystemLacks_IsRefusedBeforeCompiling)
{
    // Each stage is refused both when only the other one is offered and when none is, so the
    // message has to follow from the file's stage and not from what else the system can do.
    const struct
    {
        std::vector<TCapability> Offered;
        const char* File;
        const char* Message;
    } cases[] = {
        {{CAP_PIXEL_SHADER}, "move.vcg", "Vertex programs (shaders) not supported !"},
        {{CAP_VERTEX_SHADER}, "tint.pcg", "Fragment programs (pixel shaders) not supported !"},
        {{}, "move.vcg", "Vertex programs (shaders) not supported !"},
        {{}, "tint.pcg", "Fragment programs (pixel shaders) not supported !"},
    };
    for (const auto& test : cases)
    {
        // A new render system for each case, because Activate adds capabilities and takes none
        // away; the fixture's own system already offers both stages.
        CRecordingRenderSystem renderSystem;
        Activate(renderSystem, test.Offered);
        Log().Clear();
        CShader shader;
        const std::string message = FailureMessage<CLoadingFailed>([&] { shader.LoadFromFile(test.File); });

        EXPECT_EQ(0u, message.rfind(FailureText(test.File, test.Message), 0)) << message;
        EXPECT_TRUE(LastLogStartsWith(ShortText(test.File))) << test.File;
        EXPECT_EQ(TCalls{}, renderSystem.TakeCalls()) << test.File;
        EXPECT_EQ(nullptr, shader.GetShader());
    }
}

TEST_F(ShadersLoader, VertexPrograms_StillLoadWithoutFragmentSupport)
{
    CRecordingRenderSystem renderSystem;
    Activate(renderSystem, {CAP_VERTEX_SHADER});
    // Declared after the render system so that it is destroyed first: deleting the program writes
    // to that system's call list.
    CShader shader;
    shader.LoadFromFile("move.vcg");

    EXPECT_EQ((TCalls{"CreateShader(Shader1, 0)"}), renderSystem.TakeCalls());
}

TEST_F(ShadersLoader, CompileFailure_CarriesTheCgErrorThenTheListing)
{
    std::filesystem::create_directory("Shaders");
    CMediaManager::Instance().AddSearchPath("Shaders");
    WriteFile("syntax.pcg", "float4 main() : COLOR\n{\n    return float4(1, 0, 0, 1)\n}\n");
    WriteFile("Shaders/unknown.pcg", "float4 main() : COLOR\n{\n    return colour;\n}\n");
    WriteFile("stage.pcg", MOVE_PROGRAM);
    const struct
    {
        const char* File;
        const char* Resolved;
        const char* Message;
    } cases[] = {
        {"syntax.pcg", "syntax.pcg",
         "CG_COMPILER_ERROR: the program did not compile\nsyntax.pcg(4,1): error: syntax error: expected ';' before "
         "'}'"},
        // The compiler opens the file found under the search path, by its native name.
        {"unknown.pcg", "Shaders\\unknown.pcg",
         "CG_COMPILER_ERROR: the program did not compile\nShaders/unknown.pcg(3,12): error: unknown identifier "
         "'colour'"},
        // A vertex program compiled for the pixel stage's profile.
        {"stage.pcg", "stage.pcg",
         "CG_COMPILER_ERROR: the program did not compile\nstage.pcg(1,8): error: unsupported semantic 'POSITION' for "
         "a fragment output"},
    };
    for (const auto& test : cases)
    {
        const std::string message = FailedLoad(test.File);
        EXPECT_EQ(0u, message.rfind(FailureText(test.Resolved, test.Message), 0)) << message;
        EXPECT_TRUE(LastLogStartsWith(ShortText(test.Resolved))) << test.File;
    }
}

TEST_F(ShadersLoader, NoActiveRenderSystem_Asserts)
{
    // Takes away the system the fixture made active. The failure is then an assertion and not a
    // CLoadingFailed, so it carries no "Error in the load" text.
    Root().SetRenderSystem(nullptr);
    CShader shader;
    const std::string message = FailureMessage<CAssertException>([&] { shader.LoadFromFile("tint.pcg"); });

    EXPECT_EQ(0u, message.rfind("Unsatisfied condition\n\npRenderSystem != NULL\nOrnaRenderSystem (", 0)) << message;
}

TEST_F(ShadersLoader, FailingCgCall_RaisesAPlainExceptionWithTheCgTextAndLogsNothing)
{
    Log().Clear();
    try
    {
        cgDestroyProgram(nullptr);
        // Without this line the test would pass if the call returned normally, since the checks
        // stand in the handler.
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& e)
    {
        // The handler also catches classes derived from CException, so the exact type is compared
        // separately.
        EXPECT_EQ(typeid(CException), typeid(e));
        EXPECT_STREQ("CG_INVALID_PROGRAM_HANDLE: the handle names no live program", e.what());
    }
    EXPECT_EQ(TCalls{}, Log().Entries());
}

} // namespace
