// DecodeWithDevIL: a file of a format that DevIL decodes for the engine (PNG, JPEG, TIFF and the others it knows by
// extension), decoded in a child process so that nothing DevIL or its libraries do can stop the program.
//
// The child sets DevIL up for itself, reads the bytes it is given through read functions that never write past the
// block they are asked to fill (and complete a short read with zeros), checks what DevIL delivers before it
// converts or copies anything (a single 2D picture within the limits, whose reported data size is width x height x
// bytes a pixel), converts it to 8-bit BGRA with the top row first and leaves it in memory shared with the program.
// A child that fails, crashes or takes longer than Milliseconds (it is then ended) makes CBadImageFile naming what
// happened. DevIL's own state in the program is not touched.
#pragma once

#include "ImageDecoding.h"

#include <string>

namespace Orna {

// How long DevIL may take over one file in the engine.
const int DEVIL_MILLISECONDS = 10000;

// `Extension` (lower case, without the dot) picks DevIL's decoder, as DevIL does from a file name.
TDecodedImage DecodeWithDevIL(const TImageFile& File, const std::string& Extension, const TImageLimits& Limits,
                              int Milliseconds);

} // namespace Orna
