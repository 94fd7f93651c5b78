// DecodeSGI: a Silicon Graphics image file as a decoded picture.
//
// Verbatim and run-length encoded data, 8 and 16 bits a channel, 1 (grey), 2 (grey and alpha), 3 (red, green, blue)
// and 4 (with alpha) channels; 16-bit channels are scaled to bytes. The offset and length tables of an RLE file must
// be whole; a row that starts past the end of the file, and the rest of a row that the file cuts short, read as
// zeros, as do the verbatim rows of a cut file. A bad header and a row whose runs do not fit its width are refused
// with CBadImageFile.
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodeSGI(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
