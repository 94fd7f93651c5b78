// DecodePNM: a portable bitmap, grey map or pixmap (P1 to P6) as a decoded picture.
//
// ASCII (P1, P2, P3) and binary (P4, P5, P6) forms; maximum values from 1 to 65535, samples scaled to bytes by it and
// above it read as 255; two-byte samples big-endian. In bitmaps 1 is black. The header may hold comments (from "#"
// to the end of its line) between its fields. Samples that the file cuts short read as 0, as the binary rows of a
// cut file do. A bad header is refused with CBadImageFile; so are PAM files (P7).
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodePNM(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
