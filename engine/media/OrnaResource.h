// IResource: the base of the engine's shared, named objects (textures, models, shader programs).
//
// A resource counts its own holders. Its creator receives it with a count of 1 and hands that reference to a
// CSmartPtr in resource mode without calling AddRef; every further holder calls AddRef, and every holder that
// lets go calls Release, which deletes the object when the count reaches 0. A resource registered with
// CResourceManager (which sets its name) unregisters itself when it is destroyed.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

class CResourceManager;

class ORNA_EXPORT IResource
{
public:
    // Empty name, count 1.
    IResource();
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;
    // Unregisters the name, if there is one. Pure, so that only derived resources exist.
    virtual ~IResource() = 0;

    void AddRef();

    // The new count; at 0 the object has been deleted before the call returns and must not be touched again.
    int Release();

    // The name it was registered under, or the empty string.
    const std::string& GetName() const;

private:
    friend class CResourceManager;

    std::string m_Name;
    int m_RefCount;
};

} // namespace Orna
