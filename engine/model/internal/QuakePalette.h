// The 256 colours (red, green, blue) of the Quake 1 palette, in their published order: the MDL format's skins
// index it.
#pragma once

namespace Orna {

extern const unsigned char QUAKE_PALETTE[256][3];

} // namespace Orna
