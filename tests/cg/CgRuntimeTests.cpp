// Contexts, programs, parameter handles, the error report and the callback, without a graphics context.
#include "OrnaTestFiles.h"

#include <OrnaCg/CgGL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

using namespace Orna::Tests;

namespace {

// Exercises the Cg runtime through its C interface: the fixture creates a context and a small
// program file, and each test makes calls and then reads the recorded error. That error is one
// state shared by all contexts, and reading it resets it, so each expected failure is read before
// the next call is checked. Handles are tested when valid, null, destroyed and of the wrong kind.
// The callback is global too, so the fixture removes it after each test.
const char* const PROGRAM = "uniform float4 Global;\nstatic float Hidden = 1;\n"
                            "float4 main(uniform float4 Tint, uniform float4x4 M) : COLOR { return Tint + Global; }\n";

// Gives each test a fresh context and the file program.pcg, and leaves neither callback nor error
// behind.
class CgRuntime : public ::testing::Test
{
protected:
    CgRuntime() : m_Context(cgCreateContext()) { WriteFile("program.pcg", PROGRAM); }
    ~CgRuntime() override
    {
        // The callback goes first: if the destroy call reported an error to a throwing callback,
        // the exception would leave a destructor and end the process.
        cgSetErrorCallback(nullptr);
        cgDestroyContext(m_Context);
        // Reading the error resets it, so the next test starts from CG_NO_ERROR.
        cgGetError();
    }

    CGprogram Create(const char* file = "program.pcg", CGprofile profile = CG_PROFILE_GLSLF, const char* entry = "main")
    {
        return cgCreateProgramFromFile(m_Context, CG_SOURCE, file, profile, entry, nullptr);
    }

    // Members are built in the order declared: the scratch directory exists before the context and
    // before the constructor body writes the file, and it goes last.
    CScratchDirectory m_Scratch;
    CGcontext m_Context;
};

// A type of its own, so the catch clause takes only what ThrowingCallback threw.
struct CCallbackError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The callback takes no arguments, so the count has to be global; the test that uses it sets it to
// zero first.
int g_Calls = 0;

void CountingCallback()
{
    ++g_Calls;
}

void ThrowingCallback()
{
    // Reading the error inside the callback also clears it; its text travels on in the exception.
    throw CCallbackError(cgGetErrorString(cgGetError()));
}

} // namespace

TEST_F(CgRuntime, NamedParametersAreTheUniformsOfMainAndTheGlobalUniforms)
{
    CGprogram program = Create();
    ASSERT_NE(nullptr, program) << cgGetLastListing(m_Context);
    EXPECT_STREQ("", cgGetLastListing(m_Context));
    // A set, so that two names sharing one handle would show as a size below three. M is not used
    // in the body of main and must still be found.
    std::set<CGparameter> handles;
    for (const char* name : {"Tint", "M", "Global"})
    {
        CGparameter parameter = cgGetNamedParameter(program, name);
        EXPECT_NE(nullptr, parameter) << name;
        handles.insert(parameter);
    }
    EXPECT_EQ(3u, handles.size());
    EXPECT_EQ(nullptr, cgGetNamedParameter(program, "Hidden")) << "a static global is no parameter";
    EXPECT_EQ(nullptr, cgGetNamedParameter(program, "tint")) << "names are case-sensitive";
    EXPECT_EQ(nullptr, cgGetNamedParameter(program, nullptr));
    const float values[16] = {};
    // Null is what a failed lookup returns, so setting it is silently ignored. A handle that was
    // valid once is treated differently and gives an error.
    cgGLSetParameter4fv(nullptr, values);
    cgGLSetMatrixParameterfc(nullptr, values);
    EXPECT_EQ(CG_NO_ERROR, cgGetError()) << "setting the null parameter does nothing";
}

TEST_F(CgRuntime, ArraysAndStructsAreFoundWholeAndByElementAndMember)
{
    WriteFile("aggregates.pcg", "struct Light { float3 position; float4 colors[2]; };\n"
                                "uniform float4 Weights[3];\n"
                                "uniform Light lights[2];\n"
                                "float4 main(uniform Light key) : COLOR { return Weights[0] + key.colors[1]; }\n");
    CGprogram program = Create("aggregates.pcg");
    ASSERT_NE(nullptr, program) << cgGetLastListing(m_Context);
    for (const char* name : {"Weights", "Weights[0]", "Weights[2]", "lights", "lights[1]", "lights[1].position",
                             "lights[1].colors", "lights[1].colors[1]", "key", "key.position", "key.colors[0]"})
        EXPECT_NE(nullptr, cgGetNamedParameter(program, name)) << name;
    // In turn: past the end, negative, a space inside the brackets, a member of a vector, a member
    // of an array without an index, a misspelt member, past the end inside a struct, and a member
    // without its parameter.
    for (const char* name : {"Weights[3]", "Weights[-1]", "Weights[ 0]", "Weights.x", "lights.position",
                             "lights[1].color", "key.colors[2]", "position"})
        EXPECT_EQ(nullptr, cgGetNamedParameter(program, name)) << name;

    CGparameter weights = cgGetNamedParameter(program, "Weights");
    EXPECT_EQ(3, cgGetArraySize(weights, 0));
    // Both ways of reaching an element must give the same handle, so handles can be compared.
    EXPECT_EQ(cgGetNamedParameter(program, "Weights[2]"), cgGetArrayParameter(weights, 2));
    EXPECT_EQ(cgGetNamedParameter(program, "lights[1]"),
              cgGetArrayParameter(cgGetNamedParameter(program, "lights"), 1));
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
    // An index just past the end, a negative one, and a parameter that is no array at all.
    const struct
    {
        CGparameter Parameter;
        int Index;
    } outside[] = {{weights, 3}, {weights, -1}, {cgGetNamedParameter(program, "key"), 0}};
    for (const auto& c : outside)
    {
        EXPECT_EQ(nullptr, cgGetArrayParameter(c.Parameter, c.Index));
        EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError());
    }
    // Weights[0] is a single float4, so it has no array size; below, dimension 1 fails because
    // Weights has only dimension 0.
    EXPECT_EQ(0, cgGetArraySize(cgGetNamedParameter(program, "Weights[0]"), 0));
    EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError());
    EXPECT_EQ(0, cgGetArraySize(weights, 1));
    EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError());
    EXPECT_EQ(0, cgGetArraySize(reinterpret_cast<CGparameter>(program), 0));
    EXPECT_EQ(CG_INVALID_PARAMETER_HANDLE, cgGetError());
    // Unlike the setters, the array query reports a null handle as an error.
    EXPECT_EQ(nullptr, cgGetArrayParameter(nullptr, 0));
    EXPECT_EQ(CG_INVALID_PARAMETER_HANDLE, cgGetError());

    // Sixteen values although four are given: the matrix setter in the loop takes a whole matrix
    // from the same array, and the rest are zero.
    const float values[16] = {1, 2, 3, 4};
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Weights[1]"), values);
    EXPECT_EQ(CG_NO_ERROR, cgGetError()) << "an element takes values";
    for (const char* whole : {"Weights", "key", "lights[0]"})
    {
        cgGLSetParameter4fv(cgGetNamedParameter(program, whole), values);
        EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError()) << whole << " as a whole takes no values";
        cgGLSetMatrixParameterfc(cgGetNamedParameter(program, whole), values);
        EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError()) << whole << " as a whole takes no matrix";
    }
}

TEST_F(CgRuntime, ParametersOfAProgramThatIsNotRunningTakeValuesWithoutAGraphicsContext)
{
    // The program is never loaded or bound, so its parameters must accept values with no graphics
    // context current.
    CGprogram program = Create();
    const float values[16] = {1, 2, 3, 4};
    cgGLSetParameter4fv(cgGetNamedParameter(program, "Tint"), values);
    cgGLSetMatrixParameterfc(cgGetNamedParameter(program, "M"), values);
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
    cgGLSetParameter4fv(cgGetNamedParameter(program, "M"), values);
    EXPECT_EQ(CG_INVALID_PARAMETER, cgGetError()) << "a matrix takes the matrix setter only";
}

TEST_F(CgRuntime, DestroyingAContextDestroysItsProgramsAndTheirHandles)
{
    // A second context, so that the fixture's own stays valid for the destructor.
    CGcontext other = cgCreateContext();
    CGprogram program = cgCreateProgramFromFile(other, CG_SOURCE, "program.pcg", CG_PROFILE_GLSLF, "main", nullptr);
    CGparameter parameter = cgGetNamedParameter(program, "Tint");
    cgDestroyContext(other);
    EXPECT_EQ(CG_NO_ERROR, cgGetError());

    EXPECT_EQ(nullptr, cgGetNamedParameter(program, "Tint"));
    EXPECT_EQ(CG_INVALID_PROGRAM_HANDLE, cgGetError());
    const float values[4] = {};
    // The handle is stale but not null, so the setter reports it instead of ignoring it.
    cgGLSetParameter4fv(parameter, values);
    EXPECT_EQ(CG_INVALID_PARAMETER_HANDLE, cgGetError());
    cgDestroyProgram(program);
    EXPECT_EQ(CG_INVALID_PROGRAM_HANDLE, cgGetError());
    cgDestroyContext(other);
    EXPECT_EQ(CG_INVALID_CONTEXT_HANDLE, cgGetError());
    // An unknown context still yields an empty string and not null, with the error recorded beside
    // it.
    EXPECT_STREQ("", cgGetLastListing(other));
    EXPECT_EQ(CG_INVALID_CONTEXT_HANDLE, cgGetError());
}

TEST_F(CgRuntime, DestroyedProgramsAreUnknownAndHandlesOfOneKindAreNotTakenForAnother)
{
    CGprogram program = Create();
    cgDestroyProgram(program);
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
    cgDestroyProgram(program);
    EXPECT_EQ(CG_INVALID_PROGRAM_HANDLE, cgGetError());
    EXPECT_STREQ("", cgGetProgramString(program, CG_COMPILED_PROGRAM));
    EXPECT_EQ(CG_INVALID_PROGRAM_HANDLE, cgGetError());
    // The context is alive, but its handle is no program, so the call must refuse it by kind.
    cgDestroyProgram(reinterpret_cast<CGprogram>(m_Context));
    EXPECT_EQ(CG_INVALID_PROGRAM_HANDLE, cgGetError());
}

TEST_F(CgRuntime, CreateRefusesWhatItCannotCompile)
{
    // Each row spoils one argument and leaves the others usable, so the error can only come from
    // that one. The directory "." exists but cannot be read as a file.
    const struct
    {
        CGcontext Context;
        CGenum Type;
        const char* File;
        CGprofile Profile;
        CGerror Error;
    } cases[] = {
        {nullptr, CG_SOURCE, "program.pcg", CG_PROFILE_GLSLF, CG_INVALID_CONTEXT_HANDLE},
        {m_Context, CG_COMPILED_PROGRAM, "program.pcg", CG_PROFILE_GLSLF, CG_INVALID_ENUMERANT},
        {m_Context, CG_SOURCE, "program.pcg", CG_PROFILE_UNKNOWN, CG_INVALID_PROFILE},
        {m_Context, CG_SOURCE, nullptr, CG_PROFILE_GLSLF, CG_FILE_READ_ERROR},
        {m_Context, CG_SOURCE, "missing.pcg", CG_PROFILE_GLSLF, CG_FILE_READ_ERROR},
        {m_Context, CG_SOURCE, ".", CG_PROFILE_GLSLF, CG_FILE_READ_ERROR},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(nullptr, cgCreateProgramFromFile(c.Context, c.Type, c.File, c.Profile, "main", nullptr));
        EXPECT_EQ(c.Error, cgGetError()) << (c.File ? c.File : "null");
    }
    // The listing belongs to the last compile tried, so the row with "." has to stay at the end of
    // the table.
    EXPECT_STREQ(".: error: the file cannot be read", cgGetLastListing(m_Context));
    cgGLSetOptimalOptions(CG_PROFILE_UNKNOWN);
    EXPECT_EQ(CG_INVALID_PROFILE, cgGetError());
}

TEST_F(CgRuntime, TheEntryFunctionCanHaveAnotherName)
{
    WriteFile("named.pcg", "float4 shade() : COLOR { return 1; }");
    EXPECT_NE(nullptr, Create("named.pcg", CG_PROFILE_GLSLF, "shade"));
    // The same file fails under the default name, which shows that the entry argument decides.
    EXPECT_EQ(nullptr, Create("named.pcg", CG_PROFILE_GLSLF, "main"));
    EXPECT_EQ(CG_COMPILER_ERROR, cgGetError());
}

TEST_F(CgRuntime, ErrorsAreRecordedReadOnceAndReportedToTheCallback)
{
    g_Calls = 0;
    cgSetErrorCallback(CountingCallback);
    EXPECT_EQ(CountingCallback, cgGetErrorCallback());
    // Destroying the null context is a convenient failure. CountingCallback does not read the
    // error, so it is still there afterwards; the second read finds it cleared.
    cgDestroyContext(nullptr);
    EXPECT_EQ(1, g_Calls);
    EXPECT_EQ(CG_INVALID_CONTEXT_HANDLE, cgGetError());
    EXPECT_EQ(CG_NO_ERROR, cgGetError());
    std::set<std::string> texts;
    // Walks the codes from CG_NO_ERROR to CG_INVALID_PARAMETER_HANDLE. Two codes sharing one text
    // would make the set smaller than the number of codes.
    for (int error = CG_NO_ERROR; error <= CG_INVALID_PARAMETER_HANDLE; ++error)
        texts.insert(cgGetErrorString(static_cast<CGerror>(error)));
    EXPECT_EQ(static_cast<size_t>(CG_INVALID_PARAMETER_HANDLE + 1), texts.size());
}

TEST_F(CgRuntime, ACallbackMayThrowThroughAFailingCompile)
{
    WriteFile("broken.pcg", "float4 main() : COLOR { return nothing; }");
    cgSetErrorCallback(ThrowingCallback);
    try
    {
        Create("broken.pcg");
        FAIL() << "the callback's exception did not come through";
    }
    catch (const CCallbackError& error)
    {
        EXPECT_STREQ(cgGetErrorString(CG_COMPILER_ERROR), error.what());
    }
    // The listing was stored before the callback threw. Line and column count from 1: "nothing"
    // begins at the 32nd character.
    EXPECT_STREQ("broken.pcg(1,32): error: unknown identifier 'nothing'", cgGetLastListing(m_Context));
    // Without the callback, a failing compile below would show as a null program and not as an
    // exception.
    cgSetErrorCallback(nullptr);
    EXPECT_NE(nullptr, Create()) << "the context is still usable";
}

TEST_F(CgRuntime, GraphicsCallsNeedACurrentContext)
{
    // Compiling needs no graphics context; only the calls below do.
    CGprogram program = Create();
    cgGLLoadProgram(program);
    EXPECT_EQ(CG_NO_GRAPHICS_CONTEXT, cgGetError());
    cgGLBindProgram(program);
    EXPECT_EQ(CG_NO_GRAPHICS_CONTEXT, cgGetError());
    cgGLEnableProfile(CG_PROFILE_GLSLF);
    EXPECT_EQ(CG_NO_GRAPHICS_CONTEXT, cgGetError());
    cgGLDisableProfile(CG_PROFILE_GLSLF);
    EXPECT_EQ(CG_NO_GRAPHICS_CONTEXT, cgGetError());
    cgGLUnbindProgram(CG_PROFILE_GLSLF);
    EXPECT_EQ(CG_NO_GRAPHICS_CONTEXT, cgGetError());
    EXPECT_EQ(CG_PROFILE_UNKNOWN, cgGLGetLatestProfile(CG_GL_VERTEX));
    EXPECT_EQ(CG_NO_GRAPHICS_CONTEXT, cgGetError());
    // A value that names no stage is reported as such even here, so the argument is checked before
    // the graphics context.
    EXPECT_EQ(CG_PROFILE_UNKNOWN, cgGLGetLatestProfile(static_cast<CGGLenum>(3)));
    EXPECT_EQ(CG_INVALID_ENUMERANT, cgGetError());
}
