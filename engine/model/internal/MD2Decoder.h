// DecodeMD2: an MD2 file as the mesh of a model, with every key frame and the animations their names make.
//
// The file (ident "IDP2", version 8) is held in memory. Its texture coordinates, its triangles and its frames are
// read through the offsets of its header, each block checked against the file once and then decoded; skins and
// GL commands are not read. Every count, offset, size and index that the mesh depends on is checked first: a
// file that is not an MD2 file, is cut short or refers to records that do not exist raises CBadModelFile saying
// what is wrong, and nothing is built. The mesh's vertices are those of frame 0; texture coordinates are divided
// by the skin size; the mesh has no skin. Frames follow each other at the header's frame size, which must be
// that of a frame of the header's vertices when there is more than one.
#pragma once

#include "ModelMesh.h"

#include <cstdint>

namespace Orna {

// `Color` is every vertex's colour. The mesh's key frames keep the file's records as their vertices when the
// frames lie at a multiple of 4 bytes in the file.
TModelMesh DecodeMD2(TFileBytes File, std::uint32_t Color);

} // namespace Orna
