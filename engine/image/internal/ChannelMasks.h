// CChannelMasks: pixels whose channels are runs of bits picked by masks, as BMP bit fields and uncompressed DDS
// layouts store them, turned into blue, green, red, alpha bytes.
//
// Each mask must be one run of bits inside the pixel (checked when built, CBadImageFile otherwise). A channel whose
// mask is 0 reads as 0, except alpha, which then reads as 255. Channels of up to 8 bits are scaled to 0-255 through a
// table; wider ones keep their top 8 bits.
#pragma once

#include "ImageDecoding.h"

#include <cstdint>

namespace Orna {

class CChannelMasks
{
public:
    // Blue, green, red, alpha masks of pixels of PixelBits bits (at most 32).
    CChannelMasks(const CImageBytes& File, const std::uint32_t (&Masks)[4], int PixelBits);

    void Decode(std::uint32_t Pixel, unsigned char* Bgra) const
    {
        for (int c = 0; c < 4; ++c)
            Bgra[c] = m_Channels[c].Scale[((Pixel & m_Channels[c].Mask) >> m_Channels[c].Shift) >> m_Channels[c].Drop];
    }

private:
    struct TChannel
    {
        std::uint32_t Mask = 0;
        int Shift = 0;
        int Drop = 0;
        unsigned char Scale[256] = {};
    };

    TChannel m_Channels[4];
};

} // namespace Orna
