// What the MD2 and MDL loaders do around their decoders: read the file and colour the vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Orna {

// A whole file in memory.
struct TFileBytes
{
    std::unique_ptr<unsigned char[]> Data;
    std::size_t Size;
};

// The whole file, in one read of its size; CBadModelFile when it cannot be opened or read.
TFileBytes ReadModelFile(const std::string& Filename);

// Opaque white as the active render system wants vertex colours.
std::uint32_t WhiteVertexColor();

} // namespace Orna
