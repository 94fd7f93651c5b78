// Images for tests: patterned pixels and whole-image byte access.
#pragma once

#include <Orna/OrnaImage.h>

#include <vector>

namespace Orna::Tests {

// An image whose bytes follow a fixed pattern that differs from byte to byte, from row to row and from seed to
// seed, so that a misplaced, flipped or skipped pixel shows.
CImage PatternImage(const CVector2<int>& size, TPixelFormat format = PXF_A8R8G8B8, unsigned int seed = 0);

// All bytes of an image, in memory order (empty for an image without pixels).
std::vector<unsigned char> ImageBytes(const CImage& image);

} // namespace Orna::Tests
