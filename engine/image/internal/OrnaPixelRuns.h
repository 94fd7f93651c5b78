// Runs of pixels converted with one compile-time conversion, picked once per run.
//
// CImage converts and rescales whole images through these, so a loop over pixels pays no format dispatch:
// FindRuns selects the pair's functions from a table, and each function is a plain loop around the inline
// ConvertPixel<Src, Dest>. A format converted to itself moves the bytes unchanged, compressed formats included.
//
// The conversions that images go through most have whole-run versions of their own, which convert many pixels
// per step with SSE2 (and word by word where SSE2 is missing, and for the last pixels of a run): from A8R8G8B8 to
// A1R5G5B5, A4R4G4B4, R8G8B8, L8 and A8L8, from R8G8B8 to A8R8G8B8, L8 and A8L8, and from L8 to A8R8G8B8
// (OrnaPackedRuns.cpp, OrnaLuminanceRuns.cpp). They give the bytes ConvertPixel gives, pixel for pixel. The image
// decoders turn their files' grey and 24-bit rows into the loader's A8R8G8B8 pictures with them too, which is why
// the runs live in the decoders' library of objects and use nothing else of the engine.
#pragma once

#include <Orna/OrnaPixelUtils.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace Orna::PixelRuns {

// Converts Count pixels stored one after another at Src into pixels one after another at Dest.
typedef void (*TConvertRun)(const unsigned char* Src, unsigned char* Dest, std::size_t Count);

// Converts the Count pixels found at the byte offsets Offsets[0 .. Count) from SrcRow into pixels one after
// another at Dest.
typedef void (*TGatherRun)(const unsigned char* SrcRow, const std::size_t* Offsets, unsigned char* Dest,
                           std::size_t Count);

struct TRuns
{
    TConvertRun Convert;
    TGatherRun Gather;
};

template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
inline void ConvertOne(const unsigned char* Src, unsigned char* Dest)
{
    if constexpr (SrcFmt == DestFmt)
        std::memcpy(Dest, Src, GetBytesPerPixel(SrcFmt));
    else
        ConvertPixel<SrcFmt, DestFmt>(Src, Dest);
}

template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
void ConvertRun(const unsigned char* Src, unsigned char* Dest, std::size_t Count)
{
    constexpr std::size_t srcBytes = GetBytesPerPixel(SrcFmt);
    constexpr std::size_t destBytes = GetBytesPerPixel(DestFmt);
    for (std::size_t i = 0; i < Count; ++i)
        ConvertOne<SrcFmt, DestFmt>(Src + i * srcBytes, Dest + i * destBytes);
}

template <>
void ConvertRun<PXF_A8R8G8B8, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_A8R8G8B8, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_A8R8G8B8, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_R8G8B8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_L8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_A8R8G8B8, PXF_L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_A8R8G8B8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_R8G8B8, PXF_L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);
template <>
void ConvertRun<PXF_R8G8B8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest, std::size_t Count);

template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
void GatherRun(const unsigned char* SrcRow, const std::size_t* Offsets, unsigned char* Dest, std::size_t Count)
{
    constexpr std::size_t destBytes = GetBytesPerPixel(DestFmt);
    for (std::size_t i = 0; i < Count; ++i)
        ConvertOne<SrcFmt, DestFmt>(SrcRow + Offsets[i], Dest + i * destBytes);
}

typedef std::array<TRuns, PIXEL_FORMAT_COUNT> TRunsFrom;

template <std::size_t Src, std::size_t... Dest>
constexpr TRunsFrom RunsFrom(std::index_sequence<Dest...>)
{
    return {
        {{&ConvertRun<TPixelFormat(Src), TPixelFormat(Dest)>, &GatherRun<TPixelFormat(Src), TPixelFormat(Dest)>}...}};
}

template <std::size_t... Src>
constexpr std::array<TRunsFrom, PIXEL_FORMAT_COUNT> RunsTable(std::index_sequence<Src...>)
{
    return {{RunsFrom<Src>(std::make_index_sequence<PIXEL_FORMAT_COUNT>())...}};
}

// The runs of the pair, or null when either format lies outside the enumeration.
inline const TRuns* FindRuns(TPixelFormat SrcFmt, TPixelFormat DestFmt)
{
    static constexpr std::array<TRunsFrom, PIXEL_FORMAT_COUNT> table =
        RunsTable(std::make_index_sequence<PIXEL_FORMAT_COUNT>());
    const unsigned int src = SrcFmt, dest = DestFmt;
    if (src >= PIXEL_FORMAT_COUNT || dest >= PIXEL_FORMAT_COUNT)
        return nullptr;
    return &table[src][dest];
}

} // namespace Orna::PixelRuns
