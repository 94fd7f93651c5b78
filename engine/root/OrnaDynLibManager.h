// CDynLibManager: owns every dynamic library the engine loaded, by name.
//
// The root creates it first and destroys it last among the managers, which unloads whatever is still loaded
// (the platform services library among them).
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaSingleton.h>

#include <map>
#include <string>

namespace Orna {

class CDynLib;

class ORNA_EXPORT CDynLibManager : public CSingleton<CDynLibManager>
{
    friend class CSingleton<CDynLibManager>;

public:
    // Loads a new library and registers it under `name`, replacing an earlier entry of that name (the name is
    // loaded again, not looked up). A library that fails to load raises its CDynLibError; nothing is registered.
    CDynLib* Load(const std::string& name);
    // Removes the library from the registry, unloads it and deletes it.
    void Unload(CDynLib* library);

private:
    CDynLibManager() = default;
    ~CDynLibManager();

    std::map<std::string, CDynLib*> m_Libraries;
};

extern template class CSingleton<CDynLibManager>;

} // namespace Orna
