// The runtime's handle registry and error report, shared by the core library and its graphics layer.
//
// Handles are numbers that are never reused, so a handle of a destroyed object is simply unknown: looking it up
// gives null and never touches freed memory.
#pragma once

#include <OrnaCg/Cg.h>

// Shared by the layer's two libraries: the core library exports it to its graphics layer.
#pragma GCC visibility push(default)

namespace Orna::Cg {

class CContext;
class CProgram;
struct TParameter;

struct TParameterRef
{
    CProgram* Program = nullptr;
    TParameter* Parameter = nullptr;
};

// Null (or an empty reference) for a null, unknown or destroyed handle.
CContext* FindContext(CGcontext handle);
CProgram* FindProgram(CGprogram handle);
TParameterRef FindParameter(CGparameter handle);

// Records `error` for cgGetError, then calls the error callback, which may throw: callers change no state after.
void RaiseError(CGerror error);

// Registers an object under a fresh handle for as long as it lives.
class CHandleRegistration
{
public:
    explicit CHandleRegistration(CContext* context);
    explicit CHandleRegistration(CProgram* program);
    explicit CHandleRegistration(const TParameterRef& parameter);
    ~CHandleRegistration();
    CHandleRegistration(const CHandleRegistration&) = delete;
    CHandleRegistration& operator=(const CHandleRegistration&) = delete;

    // The handle, to be cast to the object's handle type.
    void* Handle() const { return m_Handle; }

private:
    void* m_Handle;
};

} // namespace Orna::Cg

#pragma GCC visibility pop
