// CTerminalTimer: the engine's millisecond clock, from the system's monotonic clock.
#pragma once

#include <Orna/OrnaPlatformServices.h>

namespace Orna {

class CTerminalTimer : public CTimer
{
public:
    // Milliseconds of the monotonic clock as a 32-bit count: it never goes back, and wraps after about 49 days.
    unsigned long GetTime() override;
};

} // namespace Orna
