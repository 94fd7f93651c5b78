// libFuzzer target: any bytes as an MD2 file, which the decoder must refuse or turn into a mesh that a model
// can draw, without reading or writing out of bounds.
#include "FuzzedMesh.h"

#include "internal/MD2Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Orna::Fuzz::DecodeAndCheck(data, size, &Orna::DecodeMD2);
}
