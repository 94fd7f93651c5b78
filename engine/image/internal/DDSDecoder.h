// DecodeDDS: the first level of a DirectDraw Surface file as a decoded picture.
//
// DXT1 (with its one-bit alpha), DXT2 and DXT3 (explicit alpha), DXT4 and DXT5 (interpolated alpha), premultiplied
// colours (DXT2, DXT4) divided back; uncompressed RGB, RGBA, luminance (with alpha) and alpha-only layouts of 8 to
// 32 bits through their masks; the same through a DX10 header for the common DXGI formats. A cube map gives its
// first face (+X) and a volume its first slice, the first pixels of the file in both. A bad header and a first level
// that the file cuts short are refused with CBadImageFile.
#pragma once

#include "ImageDecoding.h"

namespace Orna {

TDecodedImage DecodeDDS(const TImageFile& File, const TImageLimits& Limits);

} // namespace Orna
