/*
 * Reduces many values to their largest one, so that a single comparison at the end replaces a test
 * per value. The public functions ask HasAvx2 at run time and take either an AVX2 routine or the
 * plain loops; both give the same result. The AVX2 routines work in whole steps of 64 bytes and
 * hand the remainder to the same plain loops, which carry on from the maximum they are given.
 */
#include "ValueRanges.h"

#include "NormalTable.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The target attribute and __builtin_cpu_supports are GNU extensions, so the compiler is tested as
// well as the processor family.
#define ORNA_CHECKS_AVX2 1
#endif

namespace Orna {

namespace {

// The largest of `largest` and the normal indices of the records from `first` on, record by record.
unsigned char LargestNormalFrom(const unsigned char* records, std::size_t first, std::size_t count,
                                unsigned char largest)
{
    for (std::size_t i = first; i < count; ++i)
        largest = std::max(largest, records[4 * i + 3]);
    return largest;
}

template <class T>
T LargestFrom(const T* values, std::size_t first, std::size_t count, T largest)
{
    // When `first` equals `count` the loop does not run and the value passed in comes back, as for
    // an input without a remainder.
    for (std::size_t i = first; i < count; ++i)
        largest = std::max(largest, values[i]);
    return largest;
}

#if defined(ORNA_CHECKS_AVX2)
bool HasAvx2()
{
    // The processor is asked once, on the first call; later calls read the stored answer.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// In each, every lane of the two vectors keeps the largest value it has seen, two loads a step so that they
// overlap; the lanes are compared at the end. The normal indices are in every fourth byte lane, since every load
// starts at a record.
__attribute__((target("avx2"))) unsigned char LargestNormalWithAvx2(const unsigned char* records, std::size_t count,
                                                                    std::size_t frames, std::size_t stride)
{
    __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
    unsigned char largest = 0;
    for (std::size_t frame = 0; frame < frames; ++frame)
    {
        const unsigned char* frameRecords = records + frame * stride;
        std::size_t i = 0;
        // A step takes 16 records, and the condition keeps both loads within the frame: of 20
        // records, one step covers 0 to 15 and LargestNormalFrom takes 16 to 19.
        for (; i + 16 <= count; i += 16)
        {
            // The loads are unaligned ones because the records may start at any address.
            even = _mm256_max_epu8(even, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frameRecords + 4 * i)));
            odd = _mm256_max_epu8(odd, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frameRecords + 4 * i + 32)));
        }
        // The remainder is taken frame by frame, since bytes between two frames' records need not
        // be records themselves.
        largest = LargestNormalFrom(frameRecords, i, count, largest);
    }
    alignas(32) unsigned char lanes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_max_epu8(even, odd));
    // Lanes 3, 7 and so on up to 31 hold normal indices; the others hold maxima of coordinates,
    // which may reach 255 and must not count.
    for (std::size_t lane = 3; lane < 32; lane += 4)
        largest = std::max(largest, lanes[lane]);
    return largest;
}

__attribute__((target("avx2"))) unsigned short LargestWithAvx2(const unsigned short* values, std::size_t count)
{
    __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32)
    {
        even = _mm256_max_epu16(even, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)));
        odd = _mm256_max_epu16(odd, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i + 16)));
    }
    alignas(32) unsigned short lanes[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_max_epu16(even, odd));
    // With fewer than 32 values no step has run, the lanes are all 0, and LargestFrom does the
    // whole work.
    return LargestFrom(values, i, count, *std::max_element(lanes, lanes + 16));
}

__attribute__((target("avx2"))) std::uint32_t LargestWithAvx2(const std::uint32_t* values, std::size_t count)
{
    __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
    std::size_t i = 0;
    // A vector holds 8 of these values, so 35 of them make two steps and leave 3 for LargestFrom.
    for (; i + 16 <= count; i += 16)
    {
        even = _mm256_max_epu32(even, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i)));
        odd = _mm256_max_epu32(odd, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + i + 8)));
    }
    alignas(32) std::uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_max_epu32(even, odd));
    return LargestFrom(values, i, count, *std::max_element(lanes, lanes + 8));
}
#endif

} // namespace

bool HasTableNormals(const unsigned char* Records, std::size_t Count, std::size_t Frames, std::size_t Stride)
{
#if defined(ORNA_CHECKS_AVX2)
    // If the largest index is within the table, so are all: 161 passes, 162 fails. Without records
    // the largest stays 0 and the result is true.
    if (HasAvx2())
        return LargestNormalWithAvx2(Records, Count, Frames, Stride) < NORMAL_COUNT;
#endif
    unsigned char largest = 0;
    for (std::size_t frame = 0; frame < Frames; ++frame)
        largest = LargestNormalFrom(Records + frame * Stride, 0, Count, largest);
    return largest < NORMAL_COUNT;
}

unsigned short LargestOf(const unsigned short* Values, std::size_t Count)
{
#if defined(ORNA_CHECKS_AVX2)
    if (HasAvx2())
        return LargestWithAvx2(Values, Count);
#endif
    // The template argument is spelled out because the literal 0 is an int and would make the
    // deduction of T ambiguous.
    return LargestFrom<unsigned short>(Values, 0, Count, 0);
}

std::uint32_t LargestOf(const std::uint32_t* Values, std::size_t Count)
{
#if defined(ORNA_CHECKS_AVX2)
    if (HasAvx2())
        return LargestWithAvx2(Values, Count);
#endif
    return LargestFrom<std::uint32_t>(Values, 0, Count, 0);
}

} // namespace Orna
