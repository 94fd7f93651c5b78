// libFuzzer target: any bytes as a Quake 1 MDL file. The decoder must refuse them with CBadModelFile or make a mesh
// that a model can draw, without reading or writing out of bounds.
#include "FuzzedMesh.h"

#include "internal/MDLQ1Decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> file(data, data + size);
    try
    {
        Orna::Fuzz::CheckMesh(Orna::DecodeMDLQ1(file, 0xFFFFFFFFu));
    }
    catch (const Orna::CBadModelFile&)
    {
    }
    return 0;
}
