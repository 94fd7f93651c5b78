// _ConfigOption: one option of a render system, as the configuration dialog offers it and config.xml stores it.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>
#include <vector>

namespace Orna {

struct ORNA_EXPORT _ConfigOption
{
    std::string Name;                        // equal to its key in the render system's option map
    std::string Value;                       // the current value
    std::vector<std::string> PossibleValues; // in the order they are offered to the user
    bool Immutable = false;                  // a dialog may show such an option as read-only
};

} // namespace Orna
