#include "NormalIndices.h"

#include "NormalTable.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORNA_NORMALS_AVX2 1
#endif

namespace Orna {

namespace {

// The largest of `largest` and the normal indices of the records from `first` on, record by record.
unsigned char LargestFrom(const unsigned char* records, std::size_t first, std::size_t count, unsigned char largest)
{
    for (std::size_t i = first; i < count; ++i)
        largest = std::max(largest, records[4 * i + 3]);
    return largest;
}

// Each lane of the two vectors keeps the largest byte it has seen; the normal indices are in every fourth lane, since
// every load starts at a record. Two loads a step, so that they overlap.
#if defined(ORNA_NORMALS_AVX2)
__attribute__((target("avx2"))) unsigned char LargestWithAvx2(const unsigned char* records, std::size_t count,
                                                              std::size_t frames, std::size_t stride)
{
    __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
    unsigned char largest = 0;
    for (std::size_t frame = 0; frame < frames; ++frame)
    {
        const unsigned char* frameRecords = records + frame * stride;
        std::size_t i = 0;
        for (; i + 16 <= count; i += 16)
        {
            even = _mm256_max_epu8(even, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frameRecords + 4 * i)));
            odd = _mm256_max_epu8(odd, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frameRecords + 4 * i + 32)));
        }
        largest = LargestFrom(frameRecords, i, count, largest);
    }
    alignas(32) unsigned char lanes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_max_epu8(even, odd));
    for (std::size_t lane = 3; lane < 32; lane += 4)
        largest = std::max(largest, lanes[lane]);
    return largest;
}
#endif

} // namespace

bool HasTableNormals(const unsigned char* Records, std::size_t Count, std::size_t Frames, std::size_t Stride)
{
#if defined(ORNA_NORMALS_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return LargestWithAvx2(Records, Count, Frames, Stride) < NORMAL_COUNT;
#endif
    unsigned char largest = 0;
    for (std::size_t frame = 0; frame < Frames; ++frame)
        largest = LargestFrom(Records + frame * Stride, 0, Count, largest);
    return largest < NORMAL_COUNT;
}

} // namespace Orna
