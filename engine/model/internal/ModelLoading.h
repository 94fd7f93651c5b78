// What the MD2 and MDL loaders do around their decoders: read the file and colour the vertices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orna {

// The whole file; CBadModelFile when it cannot be opened.
std::vector<unsigned char> ReadModelFile(const std::string& Filename);

// Opaque white as the active render system wants vertex colours.
std::uint32_t WhiteVertexColor();

} // namespace Orna
