// What the MD2 and MDL loaders do around their decoders: read the file and colour the vertices.
#pragma once

#include "ModelMesh.h"

#include <cstdint>
#include <string>

namespace Orna {

// The whole file, in one read of its size; CBadModelFile when it cannot be opened or read.
TFileBytes ReadModelFile(const std::string& Filename);

// Opaque white as the active render system wants vertex colours.
std::uint32_t WhiteVertexColor();

} // namespace Orna
