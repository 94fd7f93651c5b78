// The engine's version, written into its logs and reported by the root.
#pragma once

#include <string>

namespace Orna {

constexpr int ORNA_VERSION_MAJOR = 0;
constexpr int ORNA_VERSION_MINOR = 5;
constexpr int ORNA_VERSION_PATCH = 0;
constexpr const char* ORNA_VERSION_NAME = "Vinsa";

// "0.5.0": the three numbers joined by dots, as the logs show the version.
inline std::string VersionNumbers()
{
    return std::to_string(ORNA_VERSION_MAJOR) + "." + std::to_string(ORNA_VERSION_MINOR) + "." +
           std::to_string(ORNA_VERSION_PATCH);
}

// "0.5.0 (Vinsa)": the numbers and the code name, as the root reports its version.
inline std::string VersionText()
{
    return VersionNumbers() + " (" + ORNA_VERSION_NAME + ")";
}

} // namespace Orna
