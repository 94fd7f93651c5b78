/*
 * Keeps the table that turns the opaque handles of the C API into the objects behind them, and the
 * API's error state. A CHandleRegistration enters its context, program or parameter when it is
 * constructed and erases the entry when it is destroyed; in between, the Find functions resolve
 * the handle. RaiseError stores an error and notifies the application's callback, and cgGetError
 * hands the stored error out. The table, the handle counter, the error and the callback are shared
 * by the whole process.
 */
#include "CgRuntime.h"

#include <cstdint>
#include <unordered_map>

namespace Orna::Cg {

namespace {

// A registration fills one of the three members and leaves the others empty. That is how kinds are
// told apart: FindProgram on the handle of a context finds the entry but returns its null Program.
struct TEntry
{
    CContext* Context = nullptr;
    CProgram* Program = nullptr;
    TParameterRef Parameter;
};

// Never destroyed: objects may still unregister while the process ends.
std::unordered_map<std::uintptr_t, TEntry>& Registry()
{
    static auto* registry = new std::unordered_map<std::uintptr_t, TEntry>();
    return *registry;
}

// Handles are counted up from 1 and are not addresses. A null handle therefore finds no entry, and
// the number of a destroyed object is not given to the next one, so an old handle fails the
// lookup.
std::uintptr_t g_LastHandle = 0;
CGerror g_Error = CG_NO_ERROR;
CGerrorCallbackFunc g_Callback = nullptr;

const TEntry* Find(const void* handle)
{
    auto found = Registry().find(reinterpret_cast<std::uintptr_t>(handle));
    return found == Registry().end() ? nullptr : &found->second;
}

void* Register(const TEntry& entry)
{
    std::uintptr_t handle = ++g_LastHandle;
    Registry().emplace(handle, entry);
    return reinterpret_cast<void*>(handle);
}

} // namespace

CContext* FindContext(CGcontext handle)
{
    const TEntry* entry = Find(handle);
    return entry ? entry->Context : nullptr;
}

CProgram* FindProgram(CGprogram handle)
{
    const TEntry* entry = Find(handle);
    return entry ? entry->Program : nullptr;
}

TParameterRef FindParameter(CGparameter handle)
{
    const TEntry* entry = Find(handle);
    return entry ? entry->Parameter : TParameterRef();
}

void RaiseError(CGerror error)
{
    // Stored before the callback runs, so that the callback can already read it with cgGetError.
    // An error nobody has read yet is overwritten.
    g_Error = error;
    if (g_Callback)
        g_Callback();
}

CHandleRegistration::CHandleRegistration(CContext* context) : m_Handle(Register({context, nullptr, {}}))
{
}

CHandleRegistration::CHandleRegistration(CProgram* program) : m_Handle(Register({nullptr, program, {}}))
{
}

CHandleRegistration::CHandleRegistration(const TParameterRef& parameter)
    : m_Handle(Register({nullptr, nullptr, parameter}))
{
}

CHandleRegistration::~CHandleRegistration()
{
    Registry().erase(reinterpret_cast<std::uintptr_t>(m_Handle));
}

} // namespace Orna::Cg

using namespace Orna::Cg;

extern "C" {

void cgSetErrorCallback(CGerrorCallbackFunc func)
{
    g_Callback = func;
}

CGerrorCallbackFunc cgGetErrorCallback(void)
{
    return g_Callback;
}

// Reading clears the error: a second call in a row returns CG_NO_ERROR.
CGerror cgGetError(void)
{
    CGerror error = g_Error;
    g_Error = CG_NO_ERROR;
    return error;
}

const char* cgGetErrorString(CGerror error)
{
    switch (error)
    {
    case CG_NO_ERROR:
        return "CG_NO_ERROR: no error";
    case CG_COMPILER_ERROR:
        return "CG_COMPILER_ERROR: the program did not compile";
    case CG_INVALID_CONTEXT_HANDLE:
        return "CG_INVALID_CONTEXT_HANDLE: the handle names no live context";
    case CG_INVALID_PROGRAM_HANDLE:
        return "CG_INVALID_PROGRAM_HANDLE: the handle names no live program";
    case CG_INVALID_PROFILE:
        return "CG_INVALID_PROFILE: the profile is not one of the layer's profiles";
    case CG_FILE_READ_ERROR:
        return "CG_FILE_READ_ERROR: the source file could not be read";
    case CG_INVALID_PARAMETER:
        return "CG_INVALID_PARAMETER: the parameter does not take these values";
    case CG_PROGRAM_LOAD_ERROR:
        return "CG_PROGRAM_LOAD_ERROR: the graphics driver refused the program";
    case CG_PROGRAM_NOT_LOADED:
        return "CG_PROGRAM_NOT_LOADED: the program is not loaded in the current graphics context";
    case CG_NO_GRAPHICS_CONTEXT:
        return "CG_NO_GRAPHICS_CONTEXT: no graphics context is current";
    case CG_INVALID_ENUMERANT:
        return "CG_INVALID_ENUMERANT: the call does not take that enumeration value";
    case CG_INVALID_PARAMETER_HANDLE:
        return "CG_INVALID_PARAMETER_HANDLE: the handle names no live parameter";
    }
    // The switch has no default, so a value without a case ends here.
    return "unknown error";
}

} // extern "C"
