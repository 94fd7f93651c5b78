/*
 * Keeps a context registered under its handle and owns the programs created in it, from Adopt
 * until Destroy or its own end.
 */
#include "CgContext.h"

#include "CgProgram.h"
#include "CgRuntime.h"

#include <algorithm>

namespace Orna::Cg {

CContext::CContext() : m_Registration(std::make_unique<CHandleRegistration>(this))
{
}

CContext::~CContext() = default;

CGcontext CContext::Handle() const
{
    return static_cast<CGcontext>(m_Registration->Handle());
}

CProgram& CContext::Adopt(std::unique_ptr<CProgram> program)
{
    m_Programs.push_back(std::move(program));
    return *m_Programs.back();
}

void CContext::Destroy(CProgram& program)
{
    // Matched by address; a program that this context does not own is left alone.
    auto found = std::find_if(m_Programs.begin(), m_Programs.end(),
                              [&](const std::unique_ptr<CProgram>& owned) { return owned.get() == &program; });
    if (found != m_Programs.end())
        m_Programs.erase(found);
}

} // namespace Orna::Cg
