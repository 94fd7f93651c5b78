// CContext: owns the programs compiled in it and the listing of its last compile or load.
#pragma once

#include <OrnaCg/Cg.h>

#include <memory>
#include <string>
#include <vector>

// Shared by the layer's two libraries: the core library exports it to its graphics layer.
#pragma GCC visibility push(default)

namespace Orna::Cg {

class CHandleRegistration;
class CProgram;

class CContext
{
public:
    CContext();
    // Destroys the programs that are left.
    ~CContext();
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;

    CGcontext Handle() const;
    CProgram& Adopt(std::unique_ptr<CProgram> program);
    void Destroy(CProgram& program);

    const std::string& Listing() const { return m_Listing; }
    void SetListing(const std::string& listing) { m_Listing = listing; }

private:
    // First, so that the handle stays known while the programs go.
    std::unique_ptr<CHandleRegistration> m_Registration;
    std::vector<std::unique_ptr<CProgram>> m_Programs;
    std::string m_Listing;
};

} // namespace Orna::Cg

#pragma GCC visibility pop
