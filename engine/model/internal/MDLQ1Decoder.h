// DecodeMDLQ1: a Quake 1 MDL file as the mesh of a model with its first skin, every key frame and the
// animations of its frame groups and frame names.
//
// The file (ident "IDPO", version 6) is held in memory and read block after block, each checked against the file
// once and then decoded: skins, texture coordinates, triangles, frames. Of a skin group the first picture is
// used; every other skin is read past. A frame group is one animation timed by its intervals, which must be
// increasing times; the mesh's vertices are those of the first frame. The skin's palette indices become colours
// of the Quake 1 palette with alpha 0; a file without skin gets a 1 x 1 black skin. Texture coordinates follow
// the format's seam rule: a vertex on the seam of a triangle that faces the back moves by half the skin width. Every
// count, size and index that the mesh depends on is checked against the file first: a file that is not an MDL file, is
// cut short or refers to records that do not exist raises CBadModelFile saying what is wrong, and nothing is built.
#pragma once

#include "ModelMesh.h"

#include <cstdint>

namespace Orna {

// `Color` is every vertex's colour. The key frames are copied out of the file.
TModelMesh DecodeMDLQ1(const TFileBytes& File, std::uint32_t Color);

} // namespace Orna
