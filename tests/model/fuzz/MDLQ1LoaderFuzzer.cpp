// libFuzzer target: any bytes as a Quake 1 MDL file, which the decoder must refuse or turn into a mesh that a model
// can draw, without reading or writing out of bounds.
#include "FuzzedMesh.h"

#include "internal/MDLQ1Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Orna::Fuzz::DecodeAndCheck(data, size, &Orna::DecodeMDLQ1);
}
