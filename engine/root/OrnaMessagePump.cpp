#include <Orna/OrnaMessagePump.h>

#include <algorithm>

namespace Orna {

void CMessagePump::AddSource(IEventSource* source)
{
    if (std::find(m_Sources.begin(), m_Sources.end(), source) == m_Sources.end())
        m_Sources.push_back(source);
}

void CMessagePump::RemoveSource(IEventSource* source)
{
    m_Sources.erase(std::remove(m_Sources.begin(), m_Sources.end(), source), m_Sources.end());
}

void CMessagePump::PumpMessages()
{
    const std::vector<IEventSource*> sources = m_Sources;
    for (IEventSource* source : sources)
    {
        if (std::find(m_Sources.begin(), m_Sources.end(), source) != m_Sources.end())
            source->DispatchPendingEvents();
    }
}

} // namespace Orna
