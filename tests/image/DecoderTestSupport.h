// What the decoder tests share: decoding a file, the refusal it makes, and DevIL's decoding of the same bytes.
#pragma once

#include "ImageFileWriter.h"

#include "internal/DevILDecoding.h"
#include "internal/ImageDecoding.h"

#include <string>

namespace Orna::Tests {

typedef TDecodedImage (*TDecoder)(const TImageFile&, const TImageLimits&);

// The pixels the decoder makes of the file as Describe() writes them, or "refused: <reason>".
std::string Decoded(TDecoder Decoder, const TBytes& File);

// The refusal's reason, or "decoded" when the decoder takes the file.
std::string Refusal(TDecoder Decoder, const TBytes& File, const TImageLimits& Limits = ENGINE_IMAGE_LIMITS);

// Expects the decoder to make Expected of the file and, when DevILAgrees, DevIL to make the same of it when it
// takes it by Extension; Name says which case fails.
void ExpectDecodedPixels(TDecoder Decoder, const std::string& Extension, const TBytes& File, const TBytes& Expected,
                         bool DevILAgrees, const std::string& Name);

// DevIL's pixels of the same file, decoded in its child process by the extension given; empty when it refuses.
TBytes DevILPixels(const TBytes& File, const std::string& Extension);

// The pixels with every alpha byte 255, as layouts without alpha deliver them.
TBytes Opaque(TBytes Bgra);

// The picture's grey from its green channel, as grey layouts store it; alpha kept or made 255.
TBytes Grey(TBytes Bgra, bool KeepAlpha);

// Pixels as text, one word AARRGGBB a pixel, so that a failure shows which pixel differs.
std::string Describe(const TBytes& Bgra);

} // namespace Orna::Tests
