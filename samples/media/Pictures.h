// The sample programs' pictures: the brick wall on TextureDemo's cube and the console's background panel.
#pragma once

#include <Orna/OrnaImage.h>

namespace Orna::SampleMedia {

// 256 x 256 red bricks in staggered rows with mortar between them.
CImage PaintWall();

// 256 x 256 dark blue panel, lighter at the top, with faint scanlines and a diagonal weave.
CImage PaintConsoleBackground();

} // namespace Orna::SampleMedia
