// DecodeImageFile: the whole of an image file, by the decoder its extension names.
//
// BMP, DDS, PCX, PNM (and its PPM, PGM, PBM names), raw, SGI and TGA files are decoded by the engine's own decoders;
// every other extension goes to DevIL in a child process (DecodeWithDevIL). CBadImageFile says why a file is
// refused.
#pragma once

#include "ImageDecoding.h"

#include <string>

namespace Orna {

// `Extension` in any case, without the dot; DevIL gets Milliseconds for a file.
TDecodedImage DecodeImageFile(const TImageFile& File, const std::string& Extension, const TImageLimits& Limits,
                              int Milliseconds);

} // namespace Orna
