// Pixel formats: their byte layout, size and name, and the conversion of one pixel between any two of them.
//
// The six uncompressed formats convert into one another in software, by shifts only (a wider channel gets zeros
// below, a narrower one loses its low bits; luminance is the one floating-point step). Conversions to or from
// the three block-compressed formats raise CUnsupported: compressed data is only ever made by the render system.
// Each pair has its own compile-time conversion, ConvertPixel<Src, Dest>; the run-time ConvertPixel dispatches
// to it. Nothing here allocates. CImage converts whole images with runs of pixels that give these bytes.
#pragma once

#include <Orna/OrnaException.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaRaise.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace Orna {

// The values are stored in images and passed to the render system.
enum TPixelFormat
{
    PXF_L8 = 0,       // byte 0 luminance
    PXF_A8L8 = 1,     // byte 0 luminance, byte 1 alpha
    PXF_A1R5G5B5 = 2, // little-endian word: bit 15 alpha, 14-10 red, 9-5 green, 4-0 blue
    PXF_A4R4G4B4 = 3, // little-endian word: bits 15-12 alpha, 11-8 red, 7-4 green, 3-0 blue
    PXF_R8G8B8 = 4,   // bytes blue, green, red
    PXF_A8R8G8B8 = 5, // bytes blue, green, red, alpha: the little-endian word 0xAARRGGBB, as CColor
    PXF_DXTC1 = 6,    // block-compressed, not addressable per pixel
    PXF_DXTC3 = 7,
    PXF_DXTC5 = 8
};

// The number of formats, 0 to PIXEL_FORMAT_COUNT - 1.
constexpr int PIXEL_FORMAT_COUNT = 9;

// Bytes per pixel; the compressed formats have the engine's fixed values 1, 2, 2, a value outside the
// enumeration has 0.
constexpr unsigned int GetBytesPerPixel(TPixelFormat Format)
{
    switch (Format)
    {
    case PXF_L8:
    case PXF_DXTC1:
        return 1;
    case PXF_A8L8:
    case PXF_A1R5G5B5:
    case PXF_A4R4G4B4:
    case PXF_DXTC3:
    case PXF_DXTC5:
        return 2;
    case PXF_R8G8B8:
        return 3;
    case PXF_A8R8G8B8:
        return 4;
    }
    return 0;
}

// The enumerator's name ("PXF_L8"), or "Unknown format".
inline std::string FormatToString(TPixelFormat Format)
{
    switch (Format)
    {
    case PXF_L8:
        return "PXF_L8";
    case PXF_A8L8:
        return "PXF_A8L8";
    case PXF_A1R5G5B5:
        return "PXF_A1R5G5B5";
    case PXF_A4R4G4B4:
        return "PXF_A4R4G4B4";
    case PXF_R8G8B8:
        return "PXF_R8G8B8";
    case PXF_A8R8G8B8:
        return "PXF_A8R8G8B8";
    case PXF_DXTC1:
        return "PXF_DXTC1";
    case PXF_DXTC3:
        return "PXF_DXTC3";
    case PXF_DXTC5:
        return "PXF_DXTC5";
    }
    return "Unknown format";
}

namespace PixelChannels {

// Colour channels at the width they are stored with.
struct ORNA_EXPORT TColor
{
    unsigned int R, G, B, A;
};

// The 16-bit formats are little-endian words, read and written with one access where the machine is
// little-endian too.
inline unsigned int LoadWord(const unsigned char* Src)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint16_t word;
    std::memcpy(&word, Src, 2);
    return word;
#else
    return Src[0] | Src[1] << 8;
#endif
}

inline void StoreWord(unsigned int Word, unsigned char* Dest)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const std::uint16_t word = static_cast<std::uint16_t>(Word);
    std::memcpy(Dest, &word, 2);
#else
    Dest[0] = static_cast<unsigned char>(Word);
    Dest[1] = static_cast<unsigned char>(Word >> 8);
#endif
}

inline TColor ReadA1R5G5B5(const unsigned char* Src)
{
    const unsigned int word = LoadWord(Src);
    return {word >> 10 & 0x1F, word >> 5 & 0x1F, word & 0x1F, word >> 15};
}

inline TColor ReadA4R4G4B4(const unsigned char* Src)
{
    const unsigned int word = LoadWord(Src);
    return {word >> 8 & 0x0F, word >> 4 & 0x0F, word & 0x0F, word >> 12};
}

inline TColor ReadR8G8B8(const unsigned char* Src)
{
    return {Src[2], Src[1], Src[0], 0xFF};
}

inline TColor ReadA8R8G8B8(const unsigned char* Src)
{
    return {Src[2], Src[1], Src[0], Src[3]};
}

inline void WriteA8L8(unsigned int L, unsigned int A, unsigned char* Dest)
{
    Dest[0] = static_cast<unsigned char>(L);
    Dest[1] = static_cast<unsigned char>(A);
}

inline void WriteA1R5G5B5(unsigned int A, unsigned int R, unsigned int G, unsigned int B, unsigned char* Dest)
{
    StoreWord(A << 15 | R << 10 | G << 5 | B, Dest);
}

inline void WriteA4R4G4B4(unsigned int A, unsigned int R, unsigned int G, unsigned int B, unsigned char* Dest)
{
    StoreWord(A << 12 | R << 8 | G << 4 | B, Dest);
}

inline void WriteR8G8B8(unsigned int R, unsigned int G, unsigned int B, unsigned char* Dest)
{
    Dest[0] = static_cast<unsigned char>(B);
    Dest[1] = static_cast<unsigned char>(G);
    Dest[2] = static_cast<unsigned char>(R);
}

inline void WriteA8R8G8B8(unsigned int A, unsigned int R, unsigned int G, unsigned int B, unsigned char* Dest)
{
    WriteR8G8B8(R, G, B, Dest);
    Dest[3] = static_cast<unsigned char>(A);
}

// 0.30 R + 0.59 G + 0.11 B on 8-bit channels, in double precision, truncated: the weights as doubles sum to
// slightly less than 1, so some greys come out one unit darker.
inline unsigned int Luminance(unsigned int R, unsigned int G, unsigned int B)
{
    return static_cast<unsigned int>(0.30 * R + 0.59 * G + 0.11 * B);
}

inline unsigned int Luminance(const TColor& Color, unsigned int Widen)
{
    return Luminance(Color.R << Widen, Color.G << Widen, Color.B << Widen);
}

constexpr bool IsCompressed(TPixelFormat Format)
{
    return Format >= PXF_DXTC1 && Format <= PXF_DXTC5;
}

} // namespace PixelChannels

// The 45 pairs that involve a compressed format (the 36 others are specialised below).
template <TPixelFormat SrcFmt, TPixelFormat DestFmt>
inline void ConvertPixel(const unsigned char* /*Src*/, unsigned char* /*Dest*/)
{
    static_assert(PixelChannels::IsCompressed(SrcFmt) || PixelChannels::IsCompressed(DestFmt),
                  "every pair of uncompressed formats has its own conversion");
    ORNA_THROW(CUnsupported("Software conversion of pixel format (" + FormatToString(SrcFmt) + " -> " +
                                FormatToString(DestFmt) + ")",
                            "ConvertPixel"));
}

// From PXF_L8.

template <>
inline void ConvertPixel<PXF_L8, PXF_L8>(const unsigned char* Src, unsigned char* Dest)
{
    Dest[0] = Src[0];
}

template <>
inline void ConvertPixel<PXF_L8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteA8L8(Src[0], 0xFF, Dest);
}

template <>
inline void ConvertPixel<PXF_L8, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest)
{
    const unsigned int grey = Src[0] >> 3;
    PixelChannels::WriteA1R5G5B5(1, grey, grey, grey, Dest);
}

template <>
inline void ConvertPixel<PXF_L8, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest)
{
    const unsigned int grey = Src[0] >> 4;
    PixelChannels::WriteA4R4G4B4(0x0F, grey, grey, grey, Dest);
}

template <>
inline void ConvertPixel<PXF_L8, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteR8G8B8(Src[0], Src[0], Src[0], Dest);
}

template <>
inline void ConvertPixel<PXF_L8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteA8R8G8B8(0xFF, Src[0], Src[0], Src[0], Dest);
}

// From PXF_A8L8: byte 0 luminance, byte 1 alpha.

template <>
inline void ConvertPixel<PXF_A8L8, PXF_L8>(const unsigned char* Src, unsigned char* Dest)
{
    Dest[0] = Src[0];
}

template <>
inline void ConvertPixel<PXF_A8L8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 2);
}

template <>
inline void ConvertPixel<PXF_A8L8, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest)
{
    const unsigned int grey = Src[0] >> 3;
    PixelChannels::WriteA1R5G5B5(Src[1] >> 7, grey, grey, grey, Dest);
}

template <>
inline void ConvertPixel<PXF_A8L8, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest)
{
    const unsigned int grey = Src[0] >> 4;
    PixelChannels::WriteA4R4G4B4(Src[1] >> 4, grey, grey, grey, Dest);
}

template <>
inline void ConvertPixel<PXF_A8L8, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteR8G8B8(Src[0], Src[0], Src[0], Dest);
}

template <>
inline void ConvertPixel<PXF_A8L8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteA8R8G8B8(Src[1], Src[0], Src[0], Src[0], Dest);
}

// From PXF_A1R5G5B5: the alpha bit widens to 255 as luminance alpha but to 128 as 8-bit colour alpha.

template <>
inline void ConvertPixel<PXF_A1R5G5B5, PXF_L8>(const unsigned char* Src, unsigned char* Dest)
{
    Dest[0] = static_cast<unsigned char>(PixelChannels::Luminance(PixelChannels::ReadA1R5G5B5(Src), 3));
}

template <>
inline void ConvertPixel<PXF_A1R5G5B5, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA1R5G5B5(Src);
    PixelChannels::WriteA8L8(PixelChannels::Luminance(c, 3), c.A ? 0xFF : 0, Dest);
}

template <>
inline void ConvertPixel<PXF_A1R5G5B5, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 2);
}

template <>
inline void ConvertPixel<PXF_A1R5G5B5, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA1R5G5B5(Src);
    PixelChannels::WriteA4R4G4B4(c.A ? 0x0F : 0, c.R >> 1, c.G >> 1, c.B >> 1, Dest);
}

template <>
inline void ConvertPixel<PXF_A1R5G5B5, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA1R5G5B5(Src);
    PixelChannels::WriteR8G8B8(c.R << 3, c.G << 3, c.B << 3, Dest);
}

template <>
inline void ConvertPixel<PXF_A1R5G5B5, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA1R5G5B5(Src);
    PixelChannels::WriteA8R8G8B8(c.A ? 0x80 : 0, c.R << 3, c.G << 3, c.B << 3, Dest);
}

// From PXF_A4R4G4B4.

template <>
inline void ConvertPixel<PXF_A4R4G4B4, PXF_L8>(const unsigned char* Src, unsigned char* Dest)
{
    Dest[0] = static_cast<unsigned char>(PixelChannels::Luminance(PixelChannels::ReadA4R4G4B4(Src), 4));
}

template <>
inline void ConvertPixel<PXF_A4R4G4B4, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA4R4G4B4(Src);
    PixelChannels::WriteA8L8(PixelChannels::Luminance(c, 4), c.A << 4, Dest);
}

template <>
inline void ConvertPixel<PXF_A4R4G4B4, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA4R4G4B4(Src);
    PixelChannels::WriteA1R5G5B5(c.A >> 3, c.R << 1, c.G << 1, c.B << 1, Dest);
}

template <>
inline void ConvertPixel<PXF_A4R4G4B4, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 2);
}

template <>
inline void ConvertPixel<PXF_A4R4G4B4, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA4R4G4B4(Src);
    PixelChannels::WriteR8G8B8(c.R << 4, c.G << 4, c.B << 4, Dest);
}

template <>
inline void ConvertPixel<PXF_A4R4G4B4, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA4R4G4B4(Src);
    PixelChannels::WriteA8R8G8B8(c.A << 4, c.R << 4, c.G << 4, c.B << 4, Dest);
}

// From PXF_R8G8B8: opaque.

template <>
inline void ConvertPixel<PXF_R8G8B8, PXF_L8>(const unsigned char* Src, unsigned char* Dest)
{
    Dest[0] = static_cast<unsigned char>(PixelChannels::Luminance(PixelChannels::ReadR8G8B8(Src), 0));
}

template <>
inline void ConvertPixel<PXF_R8G8B8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteA8L8(PixelChannels::Luminance(PixelChannels::ReadR8G8B8(Src), 0), 0xFF, Dest);
}

template <>
inline void ConvertPixel<PXF_R8G8B8, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadR8G8B8(Src);
    PixelChannels::WriteA1R5G5B5(1, c.R >> 3, c.G >> 3, c.B >> 3, Dest);
}

template <>
inline void ConvertPixel<PXF_R8G8B8, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadR8G8B8(Src);
    PixelChannels::WriteA4R4G4B4(0x0F, c.R >> 4, c.G >> 4, c.B >> 4, Dest);
}

template <>
inline void ConvertPixel<PXF_R8G8B8, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 3);
}

template <>
inline void ConvertPixel<PXF_R8G8B8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 3);
    Dest[3] = 0xFF;
}

// From PXF_A8R8G8B8.

template <>
inline void ConvertPixel<PXF_A8R8G8B8, PXF_L8>(const unsigned char* Src, unsigned char* Dest)
{
    Dest[0] = static_cast<unsigned char>(PixelChannels::Luminance(PixelChannels::ReadA8R8G8B8(Src), 0));
}

template <>
inline void ConvertPixel<PXF_A8R8G8B8, PXF_A8L8>(const unsigned char* Src, unsigned char* Dest)
{
    PixelChannels::WriteA8L8(PixelChannels::Luminance(PixelChannels::ReadA8R8G8B8(Src), 0), Src[3], Dest);
}

template <>
inline void ConvertPixel<PXF_A8R8G8B8, PXF_A1R5G5B5>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA8R8G8B8(Src);
    PixelChannels::WriteA1R5G5B5(c.A >> 7, c.R >> 3, c.G >> 3, c.B >> 3, Dest);
}

template <>
inline void ConvertPixel<PXF_A8R8G8B8, PXF_A4R4G4B4>(const unsigned char* Src, unsigned char* Dest)
{
    const PixelChannels::TColor c = PixelChannels::ReadA8R8G8B8(Src);
    PixelChannels::WriteA4R4G4B4(c.A >> 4, c.R >> 4, c.G >> 4, c.B >> 4, Dest);
}

template <>
inline void ConvertPixel<PXF_A8R8G8B8, PXF_R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 3);
}

template <>
inline void ConvertPixel<PXF_A8R8G8B8, PXF_A8R8G8B8>(const unsigned char* Src, unsigned char* Dest)
{
    std::memcpy(Dest, Src, 4);
}

namespace PixelChannels {

template <TPixelFormat SrcFmt>
inline void ConvertPixelFrom(const unsigned char* Src, TPixelFormat DestFmt, unsigned char* Dest)
{
    switch (DestFmt)
    {
    case PXF_L8:
        return ConvertPixel<SrcFmt, PXF_L8>(Src, Dest);
    case PXF_A8L8:
        return ConvertPixel<SrcFmt, PXF_A8L8>(Src, Dest);
    case PXF_A1R5G5B5:
        return ConvertPixel<SrcFmt, PXF_A1R5G5B5>(Src, Dest);
    case PXF_A4R4G4B4:
        return ConvertPixel<SrcFmt, PXF_A4R4G4B4>(Src, Dest);
    case PXF_R8G8B8:
        return ConvertPixel<SrcFmt, PXF_R8G8B8>(Src, Dest);
    case PXF_A8R8G8B8:
        return ConvertPixel<SrcFmt, PXF_A8R8G8B8>(Src, Dest);
    case PXF_DXTC1:
        return ConvertPixel<SrcFmt, PXF_DXTC1>(Src, Dest);
    case PXF_DXTC3:
        return ConvertPixel<SrcFmt, PXF_DXTC3>(Src, Dest);
    case PXF_DXTC5:
        return ConvertPixel<SrcFmt, PXF_DXTC5>(Src, Dest);
    }
}

} // namespace PixelChannels

// Reads GetBytesPerPixel(SrcFmt) bytes at Src and writes GetBytesPerPixel(DestFmt) bytes at Dest; a format
// outside the enumeration on either side leaves Dest untouched. Raises CUnsupported, writing nothing, when
// either format is compressed.
inline void ConvertPixel(TPixelFormat SrcFmt, const unsigned char* Src, TPixelFormat DestFmt, unsigned char* Dest)
{
    switch (SrcFmt)
    {
    case PXF_L8:
        return PixelChannels::ConvertPixelFrom<PXF_L8>(Src, DestFmt, Dest);
    case PXF_A8L8:
        return PixelChannels::ConvertPixelFrom<PXF_A8L8>(Src, DestFmt, Dest);
    case PXF_A1R5G5B5:
        return PixelChannels::ConvertPixelFrom<PXF_A1R5G5B5>(Src, DestFmt, Dest);
    case PXF_A4R4G4B4:
        return PixelChannels::ConvertPixelFrom<PXF_A4R4G4B4>(Src, DestFmt, Dest);
    case PXF_R8G8B8:
        return PixelChannels::ConvertPixelFrom<PXF_R8G8B8>(Src, DestFmt, Dest);
    case PXF_A8R8G8B8:
        return PixelChannels::ConvertPixelFrom<PXF_A8R8G8B8>(Src, DestFmt, Dest);
    case PXF_DXTC1:
        return PixelChannels::ConvertPixelFrom<PXF_DXTC1>(Src, DestFmt, Dest);
    case PXF_DXTC3:
        return PixelChannels::ConvertPixelFrom<PXF_DXTC3>(Src, DestFmt, Dest);
    case PXF_DXTC5:
        return PixelChannels::ConvertPixelFrom<PXF_DXTC5>(Src, DestFmt, Dest);
    }
}

} // namespace Orna
