// Checks of many values at once, for the model loaders and the models they make: whether the vertex records of key
// frames, as the MD2 and MDL files store them, all have a normal index of the formats' table, and the largest of
// many indices.
//
// They run over every record of a file's frames and every index of a mesh, so they run at the speed the memory
// allows on processors with AVX2, 32 bytes at a time; elsewhere they take a value at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orna {

// The records of `Frames` frames of Count records of 4 bytes each (x, y, z, normal index): the first frame's at
// Records, each next frame's Stride bytes after the one before.
bool HasTableNormals(const unsigned char* Records, std::size_t Count, std::size_t Frames, std::size_t Stride);

// The largest of Count values, 0 for none.
unsigned short LargestOf(const unsigned short* Values, std::size_t Count);
std::uint32_t LargestOf(const std::uint32_t* Values, std::size_t Count);

} // namespace Orna
