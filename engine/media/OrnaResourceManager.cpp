/*
 * Keeps a map from names to plain resource pointers and a copy of each name inside its resource.
 * That copy ties the two together: Add sets it, and the resource's destructor passes it to Remove.
 */
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaResourceManager.h>

namespace Orna {

CResourceManager::CResourceManager()
{
    ILogger::Log("--> Create ResourceManager");
}

CResourceManager::~CResourceManager()
{
    ILogger::Log("<-- Destroy ResourceManager");
    if (!m_Resources.empty())
    {
        ILogger::Log("WARNING - Some resources have not been released :");
        // The pointers can still be followed here, because a destroyed resource has already taken
        // its name out of the map.
        for (const std::pair<const std::string, IResource*>& entry : m_Resources)
            ILogger::Log(" - %s", entry.second->GetName().c_str());
    }
}

void CResourceManager::Add(const std::string& Name, IResource* pResource)
{
    ORNA_ASSERT(pResource != NULL);

    if (m_Resources.find(Name) != m_Resources.end())
        ILogger::Log("WARNING - %s : resource already loaded !", Name.c_str());
    m_Resources[Name] = pResource;
    // Without a name, the resource's destructor would skip Remove.
    pResource->m_Name = Name;
}

void CResourceManager::Remove(const std::string& Name)
{
    std::map<std::string, IResource*>::iterator found = m_Resources.find(Name);
    if (found == m_Resources.end())
    {
        ILogger::Log("WARNING - %s : resource destroyed but not loaded !", Name.c_str());
        return;
    }
    m_Resources.erase(found);
}

template class CSingleton<CResourceManager>;

} // namespace Orna
