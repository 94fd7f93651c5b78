/*
 * Checks four channel masks and prepares, for each channel, the shift and the lookup table that
 * Decode uses on every pixel. All the work that depends on the masks is done once here.
 */
#include "ChannelMasks.h"

#include <cstdio>

namespace Orna {

namespace {

const char* const CHANNEL_NAMES[4] = {"blue", "green", "red", "alpha"};

// The mask must not be 0, or the loop would never end; the constructor handles that case
// beforehand. 0x7C00 gives 10.
int LowestBit(std::uint32_t mask)
{
    int bit = 0;
    while (!(mask & 1u))
    {
        mask >>= 1;
        ++bit;
    }
    return bit;
}

int BitCount(std::uint32_t run)
{
    int bits = 0;
    for (; run; run >>= 1)
        ++bits;
    return bits;
}

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", value);
    return text;
}

} // namespace

CChannelMasks::CChannelMasks(const CImageBytes& File, const std::uint32_t (&Masks)[4], int PixelBits)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    const std::uint32_t pixelMask = PixelBits >= 32 ? 0xFFFFFFFFu : (1u << PixelBits) - 1;
    for (int c = 0; c < 4; ++c)
    {
        TChannel& channel = m_Channels[c];
        const std::uint32_t mask = Masks[c];
        if (mask == 0)
        {
            // Mask stays 0, so Decode always reads entry 0.
            channel.Scale[0] = c == 3 ? 255 : 0;
            continue;
        }
        const int shift = LowestBit(mask);
        const std::uint32_t run = mask >> shift;
        // A solid run plus one shares no bits with it: 0x1F & 0x20 is 0, but 0x1B & 0x1C is 0x18.
        if ((run & (run + 1)) != 0 || (mask & ~pixelMask) != 0)
            File.Fail(std::string("the ") + CHANNEL_NAMES[c] + " mask " + Hex(mask) +
                      " is not one run of bits within a " + std::to_string(PixelBits) + "-bit pixel");
        const int bits = BitCount(run);
        channel.Mask = mask;
        channel.Shift = shift;
        // A 10-bit channel drops 2 bits, which keeps the index within 0-255.
        channel.Drop = bits > 8 ? bits - 8 : 0;
        const std::uint32_t largest = bits > 8 ? 255 : run;
        for (std::uint32_t value = 0; value <= largest; ++value)
            channel.Scale[value] = ScaleToByte(value, largest);
    }
}

} // namespace Orna
