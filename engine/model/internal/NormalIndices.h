// HasTableNormals: whether the vertex records of key frames, as the MD2 and MDL files store them, all have a normal
// index of the formats' table.
//
// Loading a model checks every record of every frame, a pass over most of the file, so the check runs at the
// speed the memory allows on processors with AVX2, 32 bytes at a time; elsewhere it takes a record at a time.
#pragma once

#include <cstddef>

namespace Orna {

// The records of `Frames` frames of Count records of 4 bytes each (x, y, z, normal index): the first frame's at
// Records, each next frame's Stride bytes after the one before.
bool HasTableNormals(const unsigned char* Records, std::size_t Count, std::size_t Frames, std::size_t Stride);

} // namespace Orna
