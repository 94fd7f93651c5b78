/*
 * Keeps a program's GLSL text, parameters and attributes together, and gives out handles for the
 * program and each parameter through registrations that the object owns.
 */
#include "CgProgram.h"

#include "CgRuntime.h"

namespace Orna::Cg {

CProgram::CProgram(CContext& context, CGprofile profile, const std::string& file, const std::string& glsl,
                   std::vector<TParameter> parameters, std::vector<TAttribute> attributes)
    : m_Context(context), m_Profile(profile), m_File(file), m_Glsl(glsl), m_Parameters(std::move(parameters)),
      m_Attributes(std::move(attributes))
{
    // The program registers first, because Handle reads the front entry.
    m_Registrations.push_back(std::make_unique<CHandleRegistration>(this));
    for (TParameter& parameter : m_Parameters)
    {
        // The registration is given the parameter's address, so m_Parameters must not grow or be
        // reordered after this.
        m_Registrations.push_back(std::make_unique<CHandleRegistration>(TParameterRef{this, &parameter}));
        parameter.Handle = static_cast<CGparameter>(m_Registrations.back()->Handle());
    }
}

CProgram::~CProgram()
{
    // The graphics layer's data may still look the program up while it goes.
    m_DriverData.reset();
}

CGprogram CProgram::Handle() const
{
    return static_cast<CGprogram>(m_Registrations.front()->Handle());
}

// Gives the first parameter of that name, or null when there is none.
TParameter* CProgram::FindParameter(const std::string& name)
{
    for (TParameter& parameter : m_Parameters)
    {
        if (parameter.Name == name)
            return &parameter;
    }
    return nullptr;
}

void CProgram::SetDriverData(std::unique_ptr<IDriverProgram> data)
{
    m_DriverData = std::move(data);
}

} // namespace Orna::Cg
