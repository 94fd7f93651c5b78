#include <Orna/OrnaException.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaShaderBase.h>

namespace Orna {

IShaderBase::IShaderBase(CGprogram program, TShaderType type) : m_Program(program), m_Type(type)
{
}

IShaderBase::~IShaderBase()
{
    if (!m_Program)
        return;
    // The error callback throws, and an exception leaving a destructor would end the program.
    try
    {
        cgDestroyProgram(m_Program);
    }
    catch (const CException& e)
    {
        if (ILogger::IsInstalled())
            ILogger::Log("WARNING - %s : %s", GetName().c_str(), e.what());
    }
}

TShaderType IShaderBase::GetType() const
{
    return m_Type;
}

CGprogram IShaderBase::GetProgram() const
{
    return m_Program;
}

CGparameter IShaderBase::GetParameter(const std::string& name) const
{
    return cgGetNamedParameter(m_Program, name.c_str());
}

} // namespace Orna
