// CDynLib: one dynamic library loaded at run time.
//
// Names are Win32-style library names ("GLBackend.dll"), which the engine keeps in its texts; they are turned
// into the platform's file names ("libGLBackend.so") when the library is opened. A bare name is found by the
// system's library search rules; the engine library's own directory is on its run path. CDynLibManager owns the
// loaded libraries.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CDynLib
{
public:
    explicit CDynLib(const std::string& name);

    // Raises CDynLibError with the system's error text when the library cannot be loaded.
    void Load();
    // Raises CDynLibError when the library cannot be released, or is not loaded (never loaded, or unloaded).
    void Unload();
    // The exported symbol, or null when the library has none of that name.
    void* GetSymbol(const std::string& name) const;
    const std::string& GetName() const;

protected:
    // The system's text for the last error of a library call.
    std::string DynlibError();

private:
    std::string m_Name;
    void* m_Handle;
};

// The platform's file name of a library: "dir\Name.dll" becomes "dir/libName.so"; other names keep their form.
ORNA_EXPORT std::string PlatformLibraryName(const std::string& name);

} // namespace Orna
