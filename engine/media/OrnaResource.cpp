#include <Orna/OrnaResource.h>
#include <Orna/OrnaResourceManager.h>

namespace Orna {

IResource::IResource() : m_RefCount(1)
{
}

IResource::~IResource()
{
    if (!m_Name.empty())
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
