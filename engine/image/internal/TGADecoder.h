// DecodeTGA: a Truevision TGA file as a decoded picture.
//
// Colour-mapped (8- or 16-bit indices into a map of 15-, 16-, 24- or 32-bit entries), true colour (15, 16, 24 and 32
// bits) and grey (8 bits, or 16 with alpha), each uncompressed or run-length encoded, from either vertical origin
// and either horizontal direction. 32-bit pixels keep their alpha; 16-bit ones use their top bit as alpha only when
// the header gives the picture an alpha bit. Uncompressed pixels that the file cuts short read as zero bytes;
// pixels that the runs of a cut file do not reach are transparent black. A bad header, a colour index outside the map
// and a run past the end of the picture are refused with CBadImageFile.
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodeTGA(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
