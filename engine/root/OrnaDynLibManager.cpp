#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaDynLibManager.h>

#include <memory>

namespace Orna {

CDynLibManager::~CDynLibManager()
{
    for (auto& [name, library] : m_Libraries)
    {
        library->Unload();
        delete library;
    }
    m_Libraries.clear();
}

CDynLib* CDynLibManager::Load(const std::string& name)
{
    auto library = std::make_unique<CDynLib>(name);
    library->Load();
    m_Libraries[name] = library.get();
    return library.release();
}

void CDynLibManager::Unload(CDynLib* library)
{
    // A name loaded twice is registered for its newer library only, which must stay known so it is unloaded too.
    auto found = m_Libraries.find(library->GetName());
    if (found != m_Libraries.end() && found->second == library)
        m_Libraries.erase(found);
    library->Unload();
    delete library;
}

template class CSingleton<CDynLibManager>;

} // namespace Orna
