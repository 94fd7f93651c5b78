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
    // The sources as they are now: dispatching may add or remove some. The copy keeps its storage from frame to
    // frame; a pump from inside a dispatch takes one of its own.
    std::vector<IEventSource*> nested;
    std::vector<IEventSource*>& sources = m_Pumping ? nested : m_Pumped;
    sources.assign(m_Sources.begin(), m_Sources.end());
    struct TPumping
    {
        bool& Flag;
        const bool Before;
        ~TPumping() { Flag = Before; }
    } pumping{m_Pumping, m_Pumping};
    m_Pumping = true;
    for (IEventSource* source : sources)
    {
        if (std::find(m_Sources.begin(), m_Sources.end(), source) != m_Sources.end())
            source->DispatchPendingEvents();
    }
}

} // namespace Orna
