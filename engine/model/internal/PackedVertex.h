// How a key-frame vertex of the MD2 and MDL formats is decoded: the one formula that the decoders (for frame 0)
// and CAnimatedModel (for every pose) share, so that a model showing frame 0 has exactly the decoded values.
#pragma once

#include "NormalTable.h"

#include <Orna/OrnaAnimatedModel.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Copies Count vertex records of 4 bytes, as the files store them, to Destination, and tells whether every one
// has a normal index of the table: with SSE2, the largest byte of each lane of 16 bytes taken on the way and the
// normal lanes' bytes compared at the end; elsewhere record by record.
inline bool CopyVertexRecords(const unsigned char* Records, std::size_t Count, unsigned char* Destination)
{
    std::size_t i = 0;
    unsigned char largest = 0;
#if defined(__SSE2__)
    __m128i lanes = _mm_setzero_si128();
    for (; i + 4 <= Count; i += 4)
    {
        const __m128i records = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Records + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Destination + 4 * i), records);
        lanes = _mm_max_epu8(lanes, records);
    }
    alignas(16) unsigned char bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), lanes);
    largest = std::max(std::max(bytes[3], bytes[7]), std::max(bytes[11], bytes[15]));
#endif
    for (; i < Count; ++i)
    {
        std::memcpy(Destination + 4 * i, Records + 4 * i, 4);
        largest = std::max(largest, Records[4 * i + 3]);
    }
    return largest < NORMAL_COUNT;
}

} // namespace Orna
