// The current local date and time as text, for the log and the configuration file.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

// The current local time written with a strftime format ("%d/%m/%Y", "%H:%M:%S"), at most 23 characters.
ORNA_EXPORT std::string LocalTimeText(const char* format);

} // namespace Orna
