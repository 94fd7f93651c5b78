// The graphics calls of OrnaCg/CgGL.h on the current OpenGL context (GLX or EGL).
#include "CgContext.h"
#include "CgGLFunctions.h"
#include "CgGLShader.h"
#include "CgGLState.h"
#include "CgRuntime.h"

#include <OrnaCg/CgGL.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Orna::Cg;

namespace {

bool IsProfile(CGprofile profile)
{
    return profile == CG_PROFILE_GLSLV || profile == CG_PROFILE_GLSLF;
}

CGLState::TStage StageOf(CGprofile profile)
{
    return profile == CG_PROFILE_GLSLV ? CGLState::VERTEX : CGLState::FRAGMENT;
}

// "major.minor" at the start of a GL version string, as a number major * 100 + minor.
int VersionOf(const GLubyte* text)
{
    // Both numbers must be read, otherwise the result is 0, which fails every minimum the callers
    // test. "2.1 Mesa" gives 201 and a GLSL version of "1.20" gives 120, so the two kinds of
    // version need thresholds on different scales.
    int major = 0;
    int minor = 0;
    if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return 0;
    return major * 100 + minor;
}

// OpenGL 2.1 includes GLSL 1.20, so the version alone settles it there. An older context passes
// only when it lists the shading language extension and reports GLSL 1.20 or later. The extension
// string may be null, hence the test before the search.
bool OffersGlsl120()
{
    if (VersionOf(glGetString(GL_VERSION)) >= 201)
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_shading_language_100") &&
           VersionOf(glGetString(GL_SHADING_LANGUAGE_VERSION)) >= 120;
}

std::string ShaderLog(const TGLFunctions& gl, GLuint shader)
{
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The buffer holds at least one character, so &log[0] stays valid and the size passed on is
    // never 0 when the driver reports no log. The zero fill lets the last line cut the text at the
    // first terminator.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
    return log.substr(0, log.find('\0'));
}

// The state of the current context; null, with the error reported, when no context is current.
CGLState* CurrentState()
{
    TGLContext context = CurrentGLContext();
    if (!context)
        return RaiseError(CG_NO_GRAPHICS_CONTEXT), nullptr;
    CGLState& state = CGLState::Instance();
    // Follow comes before any use of the state: after a context switch it drops bindings and
    // linked programs that mean nothing in the new context.
    state.Follow(context);
    return &state;
}

// Changes the stages and runs what they bind now. A pair the driver cannot link leaves the stages as they were;
// the driver's log goes to the listings of the pair's programs.
template <typename TChange>
void ChangeStages(CGLState& state, TChange change)
{
    // These are copies, because Stage() returns a reference to the very entries that change()
    // overwrites.
    CGLState::TStageState before[2] = {state.Stage(CGLState::VERTEX), state.Stage(CGLState::FRAGMENT)};
    change();
    std::string log;
    try
    {
        // Activate throws before it switches programs, so on failure the old pair is still in use
        // in GL and only the stage entries have to be put back.
        return state.Activate();
    }
    catch (const CLinkFailure& failure)
    {
        log = failure.what();
    }
    for (CGLState::TStage stage : {CGLState::VERTEX, CGLState::FRAGMENT})
    {
        // The program is read before its stage is restored below, so the log reaches the programs
        // of the pair that failed, not those of the earlier one. A disabled stage took no part in
        // the link and gets no listing.
        CProgram* program = state.Stage(stage).Enabled ? state.Stage(stage).Program : nullptr;
        if (program)
            program->Context().SetListing(program->File() + ": error: the driver could not link the program\n" + log);
        state.Stage(stage) = before[stage];
    }
    try
    {
        state.Activate();
    }
    catch (const CLinkFailure&)
    {
        GLFunctions()->UseProgram(0);
    }
    // The error is raised last because the error callback may throw, and by then the stages are
    // restored.
    RaiseError(CG_PROGRAM_LOAD_ERROR);
}

void Stages(CGprofile profile, void (*change)(CGLState::TStageState&))
{
    if (!IsProfile(profile))
        return RaiseError(CG_INVALID_PROFILE);
    // CurrentState has already reported the error when it returns null, so nothing more is raised
    // here.
    if (CGLState* state = CurrentState())
        ChangeStages(*state, [&] { change(state->Stage(StageOf(profile))); });
}

// Stores the values of a parameter and uploads them when its program is running.
void SetParameter(CGparameter handle, const float* values, bool matrix)
{
    // A null handle is ignored without an error, so the result of a failed name lookup can be
    // passed straight in; a handle that is not null but unknown is an error.
    if (!handle)
        return;
    TParameterRef reference = FindParameter(handle);
    if (!reference.Parameter)
        return RaiseError(CG_INVALID_PARAMETER_HANDLE);
    TParameter& parameter = *reference.Parameter;
    // Matrices go only through the matrix call and vectors or scalars only through the other.
    // Samplers, whole arrays and structs are refused by both. INT and BOOL parameters are accepted
    // as floats and converted at upload.
    bool fits = matrix ? parameter.Kind == TParameter::MATRIX
                       : parameter.HoldsValues() && parameter.Kind != TParameter::MATRIX &&
                             parameter.Kind != TParameter::SAMPLER;
    if (!values || !fits)
        return RaiseError(CG_INVALID_PARAMETER);
    CGLState& state = CGLState::Instance();
    bool running = state.IsRunning(*reference.Program);
    // Uploading needs the context in which the program runs. The test comes before the loop, so a
    // refused call leaves the stored values untouched.
    if (running && !state.OwnsCurrentContext())
        return RaiseError(CG_NO_GRAPHICS_CONTEXT);
    for (int row = 0; row < parameter.Rows; ++row)
    {
        // The input is column-major with four floats per column, while storage is row after row
        // and tightly packed. In a 3x4 matrix, row 1, column 2 is read from values[9] and stored
        // at index 6. A vector has one row, so its components are copied in order and surplus
        // input is ignored.
        for (int column = 0; column < parameter.Columns; ++column)
            parameter.Values[row * parameter.Columns + column] = matrix ? values[column * 4 + row] : values[column];
    }
    // A program that is not running needs no upload now: Activate sends all its stored values when
    // it starts to run.
    if (running)
        state.Upload(*reference.Program, parameter);
}

} // namespace

extern "C" {

CGprofile cgGLGetLatestProfile(CGGLenum profileType)
{
    if (profileType != CG_GL_VERTEX && profileType != CG_GL_FRAGMENT)
        return RaiseError(CG_INVALID_ENUMERANT), CG_PROFILE_UNKNOWN;
    if (!CurrentGLContext())
        return RaiseError(CG_NO_GRAPHICS_CONTEXT), CG_PROFILE_UNKNOWN;
    // Missing GLSL support is an answer, not an error: the caller gets CG_PROFILE_UNKNOWN and
    // nothing is raised. The context test above also ensures that the entry points are not first
    // fetched here without a context.
    if (!OffersGlsl120() || !GLFunctions())
        return CG_PROFILE_UNKNOWN;
    return profileType == CG_GL_VERTEX ? CG_PROFILE_GLSLV : CG_PROFILE_GLSLF;
}

// Only checks the profile; no option is set for a valid one.
void cgGLSetOptimalOptions(CGprofile profile)
{
    if (!IsProfile(profile))
        RaiseError(CG_INVALID_PROFILE);
}

void cgGLLoadProgram(CGprogram handle)
{
    CProgram* program = FindProgram(handle);
    if (!program)
        return RaiseError(CG_INVALID_PROGRAM_HANDLE);
    TGLContext context = CurrentGLContext();
    if (!context)
        return RaiseError(CG_NO_GRAPHICS_CONTEXT);
    const TGLFunctions* gl = GLFunctions();
    if (!gl)
    {
        program->Context().SetListing(program->File() + ": error: the OpenGL library has no GLSL entry points");
        return RaiseError(CG_PROGRAM_LOAD_ERROR);
    }
    // Loading again in the same context does nothing and keeps the shader. A program loaded in a
    // different context does not count as loaded and is compiled again for this one.
    if (CGLShader::Loaded(*program))
        return;
    GLuint shader = gl->CreateShader(program->Profile() == CG_PROFILE_GLSLV ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = program->Glsl().c_str();
    // The null length array tells GL that the text is null-terminated.
    gl->ShaderSource(shader, 1, &text, nullptr);
    gl->CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl->GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        // The log is read before the shader is deleted, since it goes with the object.
        std::string log = ShaderLog(*gl, shader);
        gl->DeleteShader(shader);
        program->Context().SetListing(program->File() + ": error: the driver rejected the compiled program\n" + log);
        return RaiseError(CG_PROGRAM_LOAD_ERROR);
    }
    program->Context().SetListing("");
    // From here the CGLShader owns the shader object and deletes it in its destructor; the context
    // is kept with it because the shader name has meaning only there.
    program->SetDriverData(std::make_unique<CGLShader>(handle, context, shader));
}

void cgGLBindProgram(CGprogram handle)
{
    CProgram* program = FindProgram(handle);
    if (!program)
        return RaiseError(CG_INVALID_PROGRAM_HANDLE);
    CGLState* state = CurrentState();
    if (!state)
        return;
    // Linking dereferences the result of Loaded for each program of the pair, so a program without
    // a shader in this context must not get into a stage.
    if (!CGLShader::Loaded(*program))
        return RaiseError(CG_PROGRAM_NOT_LOADED);
    // The profile of the program picks the stage. Binding does not enable that profile: until
    // cgGLEnableProfile is called the program is recorded but does not run.
    ChangeStages(*state, [&] { state->Stage(StageOf(program->Profile())).Program = program; });
}

void cgGLUnbindProgram(CGprofile profile)
{
    Stages(profile, [](CGLState::TStageState& stage) { stage.Program = nullptr; });
}

void cgGLEnableProfile(CGprofile profile)
{
    Stages(profile, [](CGLState::TStageState& stage) { stage.Enabled = true; });
}

void cgGLDisableProfile(CGprofile profile)
{
    // The program stays bound, so enabling the profile again brings it back without another bind.
    Stages(profile, [](CGLState::TStageState& stage) { stage.Enabled = false; });
}

void cgGLSetParameter4fv(CGparameter parameter, const float* values)
{
    SetParameter(parameter, values, false);
}

void cgGLSetMatrixParameterfc(CGparameter parameter, const float* values)
{
    SetParameter(parameter, values, true);
}

} // extern "C"
