#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaStringUtil.h>

#include <dlfcn.h>

namespace Orna {

namespace {

// The folder of the engine library itself.
std::string EngineDirectory()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&EngineDirectory), &info) || !info.dli_fname)
        return "";
    const std::string path = info.dli_fname;
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Opens a library by the system's search rules, which find libraries beside the engine through its run path.
// A library loader that stands between the engine and the system (as sanitizers do) hides that run path, so a
// bare name is then looked for beside the engine explicitly. The error reported is the first attempt's.
void* OpenLibrary(const std::string& fileName, std::string& error)
{
    void* handle = dlopen(fileName.c_str(), RTLD_NOW);
    if (handle || fileName.find('/') != std::string::npos)
    {
        if (!handle)
            error = dlerror();
        return handle;
    }
    error = dlerror();
    const std::string directory = EngineDirectory();
    return directory.empty() ? nullptr : dlopen((directory + fileName).c_str(), RTLD_NOW);
}

[[noreturn]] void RaiseUnloadFailure(const std::string& name, const std::string& systemError)
{
    ORNA_THROW(CDynLibError(name, "Could not unload dynamic library " + name + "\nSystem Error: " + systemError,
                            "CDynLib::Unload"));
}

} // namespace

CDynLib::CDynLib(const std::string& name) : m_Name(name), m_Handle(nullptr)
{
}

void CDynLib::Load()
{
    ILogger::Log("Loading library %s", m_Name.c_str());
    std::string error;
    m_Handle = OpenLibrary(PlatformLibraryName(m_Name), error);
    if (!m_Handle)
        ORNA_THROW(CDynLibError(m_Name, "Could not load dynamic library " + m_Name + "\nSystem Error: " + error,
                                "CDynLib::Load"));
}

void CDynLib::Unload()
{
    ILogger::Log("Unloading library %s", m_Name.c_str());
    // The system would take a null or an already closed handle for a live one: a library not loaded stops here.
    if (!m_Handle)
        RaiseUnloadFailure(m_Name, "the library is not loaded");
    if (dlclose(m_Handle) != 0)
        RaiseUnloadFailure(m_Name, DynlibError());
    m_Handle = nullptr;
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
