// DecodePCX: a ZSoft PCX file as a decoded picture.
//
// One plane of 1 bit (black and white), 4 bits (the header's 16 colours) or 8 bits (the 256 colours at the end of the
// file, or grey levels when the file ends without them), four planes of 1 bit (the header's 16 colours), three planes
// of 8 bits (red, green, blue) and four (with alpha); run-length encoded or not. Runs may cross planes and lines, as
// some writers make them. Pixels that the runs of a cut file do not reach read as zero bytes. A bad header and a line
// shorter than its pixels are refused with CBadImageFile.
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodePCX(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
