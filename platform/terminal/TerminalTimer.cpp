/*
 * Reads the monotonic clock and cuts its milliseconds to 32 bits.
 */
#include "TerminalTimer.h"

#include <cstdint>
#include <ctime>

namespace Orna {

unsigned long CTerminalTimer::GetTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before multiplying, so large second counts fit; 5 s and 250000000 ns give 5250.
    const std::uint64_t milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return static_cast<std::uint32_t>(milliseconds);
}

} // namespace Orna
