// How a key-frame vertex of the MD2 and MDL formats is decoded: the one formula that the decoders (for frame 0)
// and CAnimatedModel (for every pose) share, so that a model showing frame 0 has exactly the decoded values.
#pragma once

#include "NormalTable.h"

#include <Orna/OrnaAnimatedModel.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orna {

inline CVector3<float> UnpackPosition(const CAnimatedModel::TKeyFrame& Frame,
                                      const CAnimatedModel::TPackedVertex& Vertex)
{
    return CVector3<float>(Vertex.X * Frame.Scale.x + Frame.Translate.x, Vertex.Y * Frame.Scale.y + Frame.Translate.y,
                           Vertex.Z * Frame.Scale.z + Frame.Translate.z);
}

// An index beyond the table takes its last entry: the decoders refuse such files, and a model built from other
// key frames stays within the table.
inline CVector3<float> UnpackNormal(const CAnimatedModel::TPackedVertex& Vertex)
{
    const float* normal = NORMAL_TABLE[Vertex.Normal < NORMAL_COUNT ? Vertex.Normal : NORMAL_COUNT - 1];
    return CVector3<float>(normal[0], normal[1], normal[2]);
}

// Copies Count vertex records of 4 bytes, as the files store them, to Destination in one pass, and tells whether
// every one has a normal index of the table: the top byte of each record read as a little-endian word, compared
// in blocks of constant size that the compiler vectorises.
inline bool CopyVertexRecords(const unsigned char* Records, std::size_t Count, unsigned char* Destination)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the normal index is the top byte of a record's word");
    constexpr std::size_t BLOCK = 16;
    std::uint32_t outside = 0;
    std::size_t i = 0;
    for (; i + BLOCK <= Count; i += BLOCK)
    {
        std::uint32_t words[BLOCK];
        std::memcpy(words, Records + 4 * i, sizeof(words));
        std::memcpy(Destination + 4 * i, words, sizeof(words));
        for (std::uint32_t word : words)
            outside |= (word >> 24) >= NORMAL_COUNT;
    }
    std::memcpy(Destination + 4 * i, Records + 4 * i, 4 * (Count - i));
    for (; i < Count; ++i)
        outside |= Records[4 * i + 3] >= NORMAL_COUNT;
    return outside == 0;
}

} // namespace Orna
