// DecodeRAW: a raw file as the image loader writes it, as a decoded picture.
//
// The layout is width, height and depth as 32-bit little-endian words, then one byte of bytes a pixel and one of
// bytes a channel, then the rows, bottom row first, each pixel's channels in the order the loader saves them:
// grey (1 byte), grey and alpha (2), blue, green, red (3) or blue, green, red, alpha (4), one byte a channel. A
// volume gives its first slice. Rows that the file cuts short read as zero bytes. Any other layout is refused with
// CBadImageFile.
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodeRAW(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
