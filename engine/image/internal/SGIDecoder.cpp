/*
 * Decodes an SGI image, whose channels are stored as separate planes, into interleaved BGRA rows.
 * DecodeSGI checks the header, then for each row has CChannelRows write one channel after another,
 * each into its own byte of every pixel. Grey is copied to the other colours, and alpha is set
 * where the file has none, only after the channels of that row are read. CChannelRows keeps
 * references to the header and the file bytes, so both must outlive it.
 */
#include "SGIDecoder.h"

namespace Orna {

namespace {

const std::size_t HEADER_SIZE = 512;

struct TSgiHeader
{
    bool Rle = false;
    int ChannelBytes = 1;
    int Width = 0;
    int Height = 0;
    int Channels = 0;
};

TSgiHeader ReadHeader(const CImageBytes& file)
{
    if (file.U16BE(0, "header") != 474)
        file.Fail("the file does not start with the magic number 474");
    // Asks for all 512 bytes, although the last field read ends at byte 108, because data or
    // tables start right after them.
    file.Span(0, HEADER_SIZE, "header");
    TSgiHeader header;
    const int storage = file.U8(2, "header");
    header.ChannelBytes = file.U8(3, "header");
    const int dimension = file.U16BE(4, "header");
    header.Width = file.U16BE(6, "header");
    // Fields beyond the stated dimension are ignored: one dimension is a single row of one
    // channel, and two dimensions are a single channel.
    header.Height = dimension >= 2 ? file.U16BE(8, "header") : 1;
    header.Channels = dimension >= 3 ? file.U16BE(10, "header") : 1;
    const std::uint32_t colourMap = file.U32BE(104, "header");
    if (storage > 1)
        file.Fail("the storage " + std::to_string(storage) + " (byte 2) is neither verbatim nor RLE");
    if (header.ChannelBytes != 1 && header.ChannelBytes != 2)
        file.Fail(std::to_string(header.ChannelBytes) + " bytes a channel (byte 3) is not supported");
    if (dimension < 1 || dimension > 3)
        file.Fail("the dimension " + std::to_string(dimension) + " (byte 4) is not 1, 2 or 3");
    // DecodeSGI uses the channel count to index its table of four target rows, so nothing outside
    // 1 to 4 may pass.
    if (header.Channels < 1 || header.Channels > 4)
        file.Fail(std::to_string(header.Channels) + " channels (byte 10) are not supported");
    if (colourMap != 0)
        file.Fail("the colour map kind " + std::to_string(colourMap) + " (byte 104) is not supported");
    header.Rle = storage == 1;
    return header;
}

// One channel of one row as bytes: the rows of each channel are in a plane, bottom row first.
class CChannelRows
{
public:
    CChannelRows(const TImageFile& bytes, const CImageBytes& file, const TSgiHeader& header)
        : m_Bytes(bytes), m_File(file), m_Header(header)
    {
        if (header.Rle)
        {
            // One table entry for each row of each channel. With 100 rows and 3 channels each
            // table has 300 entries of 4 bytes: the offsets start at byte 512 and the lengths at
            // byte 1712.
            const std::size_t rows = static_cast<std::size_t>(header.Height) * header.Channels;
            m_Starts = file.Span(HEADER_SIZE, rows * 4, "RLE offset table");
            // Only checks that the table is there. ReadRle does not need the lengths, as it stops
            // at the row's width, a count of 0 or the end of the file.
            file.Span(HEADER_SIZE + rows * 4, rows * 4, "RLE length table");
        }
    }

    // The caller passes the address of the channel's byte in the row's first pixel. Every fourth
    // byte from there is written, so the other channels stay as they are.
    void Read(int stored, int channel, unsigned char* out)
    {
        if (m_Header.Rle)
            ReadRle(stored, channel, out);
        else
            ReadVerbatim(stored, channel, out);
    }

private:
    unsigned char Sample(const unsigned char* at) const
    {
        // Big-endian 16-bit samples are divided by 257 with rounding, since 255 * 257 is 65535:
        // 32768 gives 32896 / 257 = 128, and 65535 gives 255.
        return m_Header.ChannelBytes == 1 ? at[0] : static_cast<unsigned char>(((at[0] << 8 | at[1]) + 128) / 257);
    }

    void ReadVerbatim(int stored, int channel, unsigned char* out)
    {
        const std::size_t rowBytes = static_cast<std::size_t>(m_Header.Width) * m_Header.ChannelBytes;
        // With 100 rows of 50 one-byte samples, row 2 of channel 1 starts at 512 + (1 * 100 + 2) *
        // 50 = 5612.
        const std::size_t at = HEADER_SIZE + (static_cast<std::size_t>(channel) * m_Header.Height + stored) * rowBytes;
        const unsigned char* row = m_File.Padded(at, rowBytes, m_Scratch);
        if (m_Header.ChannelBytes == 1)
            for (int x = 0; x < m_Header.Width; ++x)
                out[4 * x] = row[x];
        else
            for (int x = 0; x < m_Header.Width; ++x)
                out[4 * x] = Sample(row + 2 * x);
    }

    // Runs of one sample repeated (count with bit 7 clear) or of count samples (bit 7 set); count 0 ends the row.
    void ReadRle(int stored, int channel, unsigned char* out)
    {
        const std::size_t index = static_cast<std::size_t>(channel) * m_Header.Height + stored;
        const unsigned char* entry = m_Starts + index * 4;
        // The first byte is widened before the shift. As an int, a byte of 0x80 or more would
        // reach the sign bit.
        const std::size_t start = static_cast<std::size_t>(entry[0]) << 24 | entry[1] << 16 | entry[2] << 8 | entry[3];
        CByteStream stream(m_Bytes, start, m_Bytes.Size);
        const int size = m_Header.ChannelBytes;
        unsigned char sample[2];
        int x = 0;
        while (!stream.AtEnd() && x < m_Header.Width)
        {
            const std::size_t at = stream.Position();
            sample[0] = stream.Next();
            sample[1] = size == 2 ? stream.Next() : 0;
            // With two bytes a channel the count is a 16-bit word too, and its low byte comes
            // second: the bytes 00 85 mean 5 literal samples.
            const int count = sample[size - 1] & 0x7F;
            if (count == 0)
                break;
            // Tested before anything is written, which keeps the writes inside the row: at pixel 8
            // of 10, a run of 3 is refused.
            if (count > m_Header.Width - x)
                m_File.Fail("the run of " + std::to_string(count) + " pixels at byte " + std::to_string(at) +
                            " goes past the end of row " + std::to_string(stored) + " of channel " +
                            std::to_string(channel));
            // Has to be read before the loop, which overwrites the sample buffer with pixel data.
            const bool literal = sample[size - 1] & 0x80;
            for (int i = 0; i < count; ++i, ++x)
            {
                // A repeated run reads its value once, for the first pixel; a literal run reads
                // one for each pixel.
                if (i == 0 || literal)
                    for (int b = 0; b < size; ++b)
                        sample[b] = stream.Next();
                out[4 * x] = Sample(sample);
            }
        }
        // Samples that a row ending short does not reach are 0.
        for (; x < m_Header.Width; ++x)
            out[4 * x] = 0;
    }

    TImageFile m_Bytes;
    const CImageBytes& m_File;
    const TSgiHeader& m_Header;
    const unsigned char* m_Starts = nullptr;
    std::vector<unsigned char> m_Scratch;
};

} // namespace

TDecodedImage DecodeSGI(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "SGI");
    const TSgiHeader header = ReadHeader(file);
    TDecodedImage image = NewDecodedImage("SGI", header.Width, header.Height, Limits, PIXELS_UNSET);
    CChannelRows rows(File, file, header);
    // Where each channel goes among blue, green, red, alpha; grey goes to all three colours.
    static const int TARGETS[4][4] = {{2, -1, -1, -1}, {2, 3, -1, -1}, {2, 1, 0, -1}, {2, 1, 0, 3}};
    for (int stored = 0; stored < image.Height; ++stored)
    {
        unsigned char* out = image.Row(image.Height - 1 - stored);
        for (int channel = 0; channel < header.Channels; ++channel)
            rows.Read(stored, channel, out + TARGETS[header.Channels - 1][channel]);
        // One or two channels mean grey, which the table put in byte 2 alone.
        if (header.Channels <= 2)
            for (int x = 0; x < image.Width; ++x)
                out[4 * x] = out[4 * x + 1] = out[4 * x + 2];
        // Only files of two and four channels store alpha. The others need it set here, because
        // the picture was requested unset.
        if (header.Channels != 2 && header.Channels != 4)
            for (int x = 0; x < image.Width; ++x)
                out[4 * x + 3] = 255;
    }
    return image;
}

} // namespace Orna
