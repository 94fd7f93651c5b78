// CColor: a 32-bit colour 0xAARRGGBB (blue in the lowest byte).
//
// This is the form colours cross every interface in; in memory on a little-endian machine its bytes read blue,
// green, red, alpha, the order of the PXF_A8R8G8B8 pixel format. The default colour is opaque black.
#pragma once

#include <Orna/OrnaExport.h>

#include <cstdint>

namespace Orna {

class ORNA_EXPORT CColor
{
public:
    CColor(std::uint32_t argb = 0xFF000000) : m_Color(argb) {}
    CColor(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha = 255)
        : m_Color(static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
                  static_cast<std::uint32_t>(green) << 8 | blue)
    {
    }

    std::uint32_t ToARGB() const { return m_Color; }

    unsigned char GetAlpha() const { return static_cast<unsigned char>(m_Color >> 24); }
    unsigned char GetRed() const { return static_cast<unsigned char>(m_Color >> 16); }
    unsigned char GetGreen() const { return static_cast<unsigned char>(m_Color >> 8); }
    unsigned char GetBlue() const { return static_cast<unsigned char>(m_Color); }
    void SetAlpha(unsigned char alpha) { m_Color = (m_Color & 0x00FFFFFF) | static_cast<std::uint32_t>(alpha) << 24; }

    // Red, green, blue and alpha, each byte divided by 255.
    void ToFloat(float* rgba) const
    {
        rgba[0] = GetRed() / 255.0f;
        rgba[1] = GetGreen() / 255.0f;
        rgba[2] = GetBlue() / 255.0f;
        rgba[3] = GetAlpha() / 255.0f;
    }

    // The four bytes in PXF_A8R8G8B8 order: blue, green, red, alpha.
    void ToBytes(unsigned char* bgra) const
    {
        bgra[0] = GetBlue();
        bgra[1] = GetGreen();
        bgra[2] = GetRed();
        bgra[3] = GetAlpha();
    }

    static CColor FromBytes(const unsigned char* bgra) { return CColor(bgra[2], bgra[1], bgra[0], bgra[3]); }

    bool operator==(const CColor& color) const { return m_Color == color.m_Color; }
    bool operator!=(const CColor& color) const { return m_Color != color.m_Color; }

private:
    std::uint32_t m_Color;
};

} // namespace Orna
