// The blade-wielding robot: legs, armoured torso with a power core, arms, a head with a glowing visor and an
// antenna, and a long bright blade held upright in one hand. About 50 units tall, up along z, facing +x.
#pragma once

#include "Mesh.h"
#include "SkinRegion.h"

#include <Orna/OrnaImage.h>

namespace Orna::SampleMedia::TekkBlade {

// The regions of its 256 x 256 skin; the rest of the skin is unused.
constexpr TRegion TORSO{0, 0, 128, 96};
constexpr TRegion LIMB{128, 0, 128, 64};
constexpr TRegion HEAD{128, 64, 64, 32};
constexpr TRegion VISOR{192, 64, 64, 32};
constexpr TRegion DARK{0, 96, 128, 32};
constexpr TRegion JOINT{128, 96, 64, 32};
constexpr TRegion ACCENT{192, 96, 64, 32};
constexpr TRegion BLADE{0, 128, 256, 48};
constexpr TRegion GRIP{0, 176, 64, 32};
constexpr TRegion GUARD{64, 176, 64, 32};

CMesh BuildMesh();
CImage PaintSkin();

} // namespace Orna::SampleMedia::TekkBlade
