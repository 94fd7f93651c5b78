// The core calls of OrnaCg/Cg.h: contexts, compiling programs from files, listings and parameter lookup.
#include "CgCompiler.h"
#include "CgContext.h"
#include "CgProgram.h"
#include "CgRuntime.h"

#include <memory>

using namespace Orna::Cg;

namespace {

bool IsProfile(CGprofile profile)
{
    return profile == CG_PROFILE_GLSLV || profile == CG_PROFILE_GLSLF;
}

// On success `compiled` is filled and `listing` stays as it was; on failure it is the other way
// round, and the return value tells which. A file that cannot be read gets a listing line without
// a position.
CGerror Compile(const char* file, CGprofile profile, const char* entry, TCompiledProgram& compiled,
                std::string& listing)
{
    const CDiskFiles files;
    std::string source;
    if (!files.Read(file, source))
    {
        listing = std::string(file) + ": error: the file cannot be read";
        return CG_FILE_READ_ERROR;
    }
    try
    {
        // A null `entry` selects "main".
        compiled = CCompiler::Compile(file, source, profile, entry ? entry : "main", files);
        return CG_NO_ERROR;
    }
    catch (const CCompileError& error)
    {
        listing = error.what();
        return CG_COMPILER_ERROR;
    }
}

} // namespace

extern "C" {

CGcontext cgCreateContext(void)
{
    // The new object is owned by nobody but its handle from here on, so it lives until
    // cgDestroyContext deletes it.
    return std::make_unique<CContext>().release()->Handle();
}

void cgDestroyContext(CGcontext handle)
{
    CContext* context = FindContext(handle);
    if (!context)
        return RaiseError(CG_INVALID_CONTEXT_HANDLE);
    // The programs the context adopted go with it, and their handles become unknown.
    delete context;
}

CGprogram cgCreateProgramFromFile(CGcontext handle, CGenum programType, const char* file, CGprofile profile,
                                  const char* entry, const char** /*args: no option changes the output*/)
{
    // The checks run in order and the first that fails decides the error, so a null context is
    // reported even when the profile is wrong too.
    CContext* context = FindContext(handle);
    CGerror error = CG_NO_ERROR;
    if (!context)
        error = CG_INVALID_CONTEXT_HANDLE;
    else if (programType != CG_SOURCE)
        error = CG_INVALID_ENUMERANT;
    else if (!IsProfile(profile))
        error = CG_INVALID_PROFILE;
    else if (!file)
        error = CG_FILE_READ_ERROR;
    if (error != CG_NO_ERROR)
        return RaiseError(error), nullptr;
    TCompiledProgram compiled;
    std::string listing;
    error = Compile(file, profile, entry, compiled, listing);
    // The listing is stored before an error is raised, because the error callback may throw or ask
    // for the listing. A successful compile stores an empty one, replacing that of an earlier
    // failure.
    context->SetListing(listing);
    if (error != CG_NO_ERROR)
        return RaiseError(error), nullptr;
    auto program = std::make_unique<CProgram>(*context, profile, file, compiled.Glsl, std::move(compiled.Parameters),
                                              std::move(compiled.Attributes));
    // Adopt returns a reference to the program after taking ownership, as `program` is null by
    // then.
    return context->Adopt(std::move(program)).Handle();
}

void cgDestroyProgram(CGprogram handle)
{
    CProgram* program = FindProgram(handle);
    if (!program)
        return RaiseError(CG_INVALID_PROGRAM_HANDLE);
    // The context holds the owning pointer, so the program is destroyed through it and not deleted
    // here.
    program->Context().Destroy(*program);
}

const char* cgGetLastListing(CGcontext handle)
{
    CContext* context = FindContext(handle);
    if (!context)
        return RaiseError(CG_INVALID_CONTEXT_HANDLE), "";
    return context->Listing().c_str();
}

const char* cgGetProgramString(CGprogram handle, CGenum name)
{
    CProgram* program = FindProgram(handle);
    if (!program)
        return RaiseError(CG_INVALID_PROGRAM_HANDLE), "";
    if (name != CG_COMPILED_PROGRAM)
        return RaiseError(CG_INVALID_ENUMERANT), "";
    // The text belongs to the program, so the pointer dies with it.
    return program->Glsl().c_str();
}

CGparameter cgGetNamedParameter(CGprogram handle, const char* name)
{
    CProgram* program = FindProgram(handle);
    if (!program)
        return RaiseError(CG_INVALID_PROGRAM_HANDLE), nullptr;
    // A null or unknown name gives null without raising an error, unlike a bad program handle.
    TParameter* parameter = name ? program->FindParameter(name) : nullptr;
    return parameter ? parameter->Handle : nullptr;
}

int cgGetArraySize(CGparameter param, int dimension)
{
    TParameterRef reference = FindParameter(param);
    if (!reference.Parameter)
        return RaiseError(CG_INVALID_PARAMETER_HANDLE), 0;
    // Only dimension 0 exists here, so each array counts as one-dimensional.
    if (reference.Parameter->Kind != TParameter::ARRAY || dimension != 0)
        return RaiseError(CG_INVALID_PARAMETER), 0;
    return reference.Parameter->ArraySize;
}

CGparameter cgGetArrayParameter(CGparameter aparam, int index)
{
    TParameterRef reference = FindParameter(aparam);
    if (!reference.Parameter)
        return RaiseError(CG_INVALID_PARAMETER_HANDLE), nullptr;
    const TParameter& array = *reference.Parameter;
    if (array.Kind != TParameter::ARRAY || index < 0 || index >= array.ArraySize)
        return RaiseError(CG_INVALID_PARAMETER), nullptr;
    // Elements are parameters of their own, found by name: index 2 of "lights" looks up
    // "lights[2]". This relies on an entry for each index below ArraySize.
    return reference.Program->FindParameter(array.Name + "[" + std::to_string(index) + "]")->Handle;
}

} // extern "C"
