// The engine's version, written into its logs and reported by the root.
#pragma once

namespace Orna {

constexpr int ORNA_VERSION_MAJOR = 0;
constexpr int ORNA_VERSION_MINOR = 5;
constexpr int ORNA_VERSION_PATCH = 0;
constexpr const char* ORNA_VERSION_NAME = "Vinsa";

// "0.5.0": the three numbers joined by dots.
constexpr const char* ORNA_VERSION_NUMBERS = "0.5.0";

} // namespace Orna
