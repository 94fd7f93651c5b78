/*
 * Formats the current local time in a fixed buffer; a text that does not fit comes back empty.
 */
#include <Orna/OrnaLocalTime.h>

#include <ctime>

namespace Orna {

std::string LocalTimeText(const char* format)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[24];
    if (std::strftime(buffer, sizeof(buffer), format, &local) == 0)
        return "";
    return buffer;
}

} // namespace Orna
