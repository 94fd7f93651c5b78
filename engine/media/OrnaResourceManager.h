// CResourceManager: the registry that lets resources be shared by name.
//
// The registry is weak: it maps names to live resources without holding a reference, and a resource leaves it by
// itself when its destructor runs. The root creates the manager at start-up and destroys it at shutdown; at
// destruction it lists in the log every resource still alive, which is how leaked textures, models and
// programs show up. It never calls AddRef, Release or delete on what it maps, except through Get.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaResource.h>
#include <Orna/OrnaSingleton.h>

#include <map>
#include <string>

namespace Orna {

class ORNA_EXPORT CResourceManager : public CSingleton<CResourceManager>
{
public:
    // Registers `pResource` under `Name` and gives it that name. A name already registered is logged as a
    // warning and then refers to the newer resource. `pResource` must not be null; `Name` must not be empty.
    void Add(const std::string& Name, IResource* pResource);

    // Unregisters the name (whatever resource it refers to); an unknown name is logged as a warning.
    void Remove(const std::string& Name);

    // The resource registered under `Name` with one more reference, which the caller adopts (a CSmartPtr in
    // resource mode built from the result); null, with no count changed, when the name is not registered or names
    // a resource of another kind than T. Callers load their own resource on null and register it, so a name that
    // two kinds share is reported by Add's warning and never read as the wrong kind.
    template <class T>
    T* Get(const std::string& Name) const
    {
        std::map<std::string, IResource*>::const_iterator found = m_Resources.find(Name);
        if (found == m_Resources.end())
            return nullptr;
        T* resource = dynamic_cast<T*>(found->second);
        if (resource)
            resource->AddRef();
        return resource;
    }

private:
    friend class CSingleton<CResourceManager>;

    CResourceManager();
    ~CResourceManager();

    std::map<std::string, IResource*> m_Resources;
};

extern template class CSingleton<CResourceManager>;

} // namespace Orna
