// CProgram: a compiled program, owned by its context: its GLSL text, its uniforms with their values, and what the
// graphics layer attached to it.
#pragma once

#include "CgParameter.h"

#include <OrnaCg/Cg.h>

#include <memory>
#include <string>
#include <vector>

// Shared by the layer's two libraries: the core library exports it to its graphics layer.
#pragma GCC visibility push(default)

namespace Orna::Cg {

class CContext;
class CHandleRegistration;

// What the graphics layer keeps for a program it loaded; destroyed first when the program goes.
class IDriverProgram
{
public:
    virtual ~IDriverProgram() = default;
};

class CProgram
{
public:
    // Registers the program and its parameters' handles; they stay valid until the destructor.
    CProgram(CContext& context, CGprofile profile, const std::string& file, const std::string& glsl,
             std::vector<TParameter> parameters, std::vector<TAttribute> attributes);
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    CGprogram Handle() const;
    CContext& Context() const { return m_Context; }
    CGprofile Profile() const { return m_Profile; }
    const std::string& File() const { return m_File; }
    const std::string& Glsl() const { return m_Glsl; }
    std::vector<TParameter>& Parameters() { return m_Parameters; }
    // The generic vertex attributes the program reads, to be bound to their numbers before it links.
    const std::vector<TAttribute>& Attributes() const { return m_Attributes; }
    // Null when the program has no uniform of that name.
    TParameter* FindParameter(const std::string& name);

    IDriverProgram* DriverData() const { return m_DriverData.get(); }
    void SetDriverData(std::unique_ptr<IDriverProgram> data);

private:
    CContext& m_Context;
    CGprofile m_Profile;
    std::string m_File;
    std::string m_Glsl;
    std::vector<TParameter> m_Parameters;
    std::vector<TAttribute> m_Attributes;
    std::vector<std::unique_ptr<CHandleRegistration>> m_Registrations;
    std::unique_ptr<IDriverProgram> m_DriverData;
};

} // namespace Orna::Cg

#pragma GCC visibility pop
