#include <Orna/OrnaLogger.h>
#include <Orna/OrnaResource.h>
#include <Orna/OrnaResourceManager.h>

namespace Orna {

IResource::IResource() : m_RefCount(1)
{
}

IResource::~IResource()
{
    // A resource that outlives the whole engine, log included, has no registry left to leave: building a new
    // one would have nowhere to log and would end the program from this destructor.
    if (!m_Name.empty() && (CResourceManager::IsCreated() || ILogger::IsInstalled()))
        CResourceManager::Instance().Remove(m_Name);
}

void IResource::AddRef()
{
    ++m_RefCount;
}

int IResource::Release()
{
    const int count = --m_RefCount;
    if (count == 0)
        delete this;
    return count;
}

const std::string& IResource::GetName() const
{
    return m_Name;
}

} // namespace Orna
