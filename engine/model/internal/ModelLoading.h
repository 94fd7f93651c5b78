// What the MD2 and MDL loaders do around their decoders: read the file and colour the vertices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orna {

// The whole file, in one read of its size; CBadModelFile when it cannot be opened or read.
std::vector<unsigned char> ReadModelFile(const std::string& Filename);

// Opaque white as the active render system wants vertex colours.
std::uint32_t WhiteVertexColor();

} // namespace Orna
