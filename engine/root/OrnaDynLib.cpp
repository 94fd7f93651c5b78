#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaStringUtil.h>

#include <dlfcn.h>

namespace Orna {

CDynLib::CDynLib(const std::string& name) : m_Name(name), m_Handle(nullptr)
{
}

void CDynLib::Load()
{
    ILogger::Log("Loading library %s", m_Name.c_str());
    m_Handle = dlopen(PlatformLibraryName(m_Name).c_str(), RTLD_NOW);
    if (!m_Handle)
        ORNA_THROW(CDynLibError(m_Name, "Could not load dynamic library " + m_Name + "\nSystem Error: " + DynlibError(),
                                "CDynLib::Load"));
}

void CDynLib::Unload()
{
    ILogger::Log("Unloading library %s", m_Name.c_str());
    if (dlclose(m_Handle) != 0)
        ORNA_THROW(CDynLibError(m_Name,
                                "Could not unload dynamic library " + m_Name + "\nSystem Error: " + DynlibError(),
                                "CDynLib::Unload"));
}

void* CDynLib::GetSymbol(const std::string& name) const
{
    return m_Handle ? dlsym(m_Handle, name.c_str()) : nullptr;
}

const std::string& CDynLib::GetName() const
{
    return m_Name;
}

std::string CDynLib::DynlibError()
{
    const char* error = dlerror();
    return error ? error : "";
}

std::string PlatformLibraryName(const std::string& name)
{
    const std::string path = NativePath(name);
    const std::string suffix = ".dll";
    if (path.size() <= suffix.size() || CStringUtil::ToLower(path.substr(path.size() - suffix.size())) != suffix)
        return path;
    const std::string::size_type slash = path.find_last_of('/');
    const std::string::size_type start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + "lib" + path.substr(start, path.size() - suffix.size() - start) + ".so";
}

} // namespace Orna
