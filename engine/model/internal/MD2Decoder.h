// DecodeMD2: the first frame of an MD2 file as the mesh of a static model.
//
// The file (ident "IDP2", version 8) is held in memory. Its texture coordinates, its triangles and the vertices of
// its first frame are read through the offsets of its header; skins, further frames and GL commands are not.
// Every count, offset and index that the mesh depends on is checked against the file first: a file that is
// not an MD2 file, is cut short or refers to records that do not exist raises CBadModelFile saying what is
// wrong, and nothing is built. Texture coordinates are divided by the skin size; the mesh has no skin.
#pragma once

#include "ModelMesh.h"

#include <cstdint>
#include <vector>

namespace Orna {

// `Color` is every vertex's colour.
TModelMesh DecodeMD2(const std::vector<unsigned char>& File, std::uint32_t Color);

} // namespace Orna
