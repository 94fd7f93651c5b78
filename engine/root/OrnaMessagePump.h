// CMessagePump: the root's message pump.
//
// Once per frame the root takes every pending window-system event, without waiting, and hands each to its
// window. Window systems plug in as event sources: a render window registers the source of its events (its
// display connection) when it is created and removes it when it is destroyed. With no source the pump does
// nothing.
#pragma once

#include <Orna/OrnaExport.h>

#include <vector>

namespace Orna {

class ORNA_EXPORT IEventSource
{
public:
    virtual ~IEventSource() = default;

    // Dispatches every event already pending to its window; never waits for one.
    virtual void DispatchPendingEvents() = 0;
};

class ORNA_EXPORT CMessagePump
{
public:
    // The source is the caller's; it stays registered until RemoveSource. Adding it twice has no effect.
    void AddSource(IEventSource* source);
    void RemoveSource(IEventSource* source);

    // Dispatches the pending events of every source. A source removed while events are dispatched is not
    // called again.
    void PumpMessages();

private:
    std::vector<IEventSource*> m_Sources;
    // The sources of the pump under way, and whether one is.
    std::vector<IEventSource*> m_Pumped;
    bool m_Pumping = false;
};

} // namespace Orna
