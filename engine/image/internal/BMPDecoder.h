// DecodeBMP: a Windows or OS/2 bitmap file as a decoded picture.
//
// Headers of 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108 and 124 bytes; 1, 4 and 8 bits through a palette,
// 16 and 32 bits as 5-5-5 / BGRX or through bit fields, 24 bits; RLE8 and RLE4; bottom-up and top-down rows. Without
// an alpha mask, pixels are opaque. Pixels that an RLE picture skips or never reaches are transparent black;
// uncompressed rows that the file cuts short read as zero bytes. A bad header, a palette index outside the palette
// and a run outside the picture are refused with CBadImageFile.
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodeBMP(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
