// The cyborg head: a bald head on a neck in a metal collar, one human eye and one glowing lens in a metal ring,
// a metal plate over one side of the skull with an ear piece, an antenna and cables running down to the collar.
// About 50 units tall, up along z, facing +x.
#pragma once

#include "Mesh.h"
#include "SkinRegion.h"

#include <Orna/OrnaImage.h>

namespace Orna::SampleMedia::NewCyb {

// The regions of its 256 x 256 skin; the rest of the skin is unused. FACE is the head's map in longitude and
// latitude (the front in its middle column), EYE and LENS the maps of the two eyes.
constexpr TRegion FACE{0, 0, 256, 128};
constexpr TRegion EYE{0, 128, 64, 64};
constexpr TRegion LENS{64, 128, 64, 64};
constexpr TRegion METAL{128, 128, 128, 64};
constexpr TRegion CABLE{0, 192, 64, 32};
constexpr TRegion NECK{64, 192, 64, 32};
constexpr TRegion SKIN{128, 192, 32, 32};
constexpr TRegion LIGHT{160, 192, 32, 32};

CMesh BuildMesh();
CImage PaintSkin();

} // namespace Orna::SampleMedia::NewCyb
