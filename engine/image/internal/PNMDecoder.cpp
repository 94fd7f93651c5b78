/*
 * Reads the header of a PNM file as text, builds a table from sample value to output byte, and
 * fills a BGRA picture through that table. ReadHeader and DecodeAscii each walk the file with a
 * CPnmText cursor, and the second starts where the first stopped. Binary data goes through
 * DecodeBinary, which passes one-byte samples on to a faster path and unpacks bitmaps and two-byte
 * samples itself. The picture is requested with PIXELS_UNSET, so each path writes all four bytes
 * of each pixel, alpha included.
 */
#include "PNMDecoder.h"

#include "OrnaPixelRuns.h"
#include "OrnaSse2Pixels.h"

#include <cstring>

namespace Orna {

namespace {

// A fixed ASCII set, so the result does not change with the locale as std::isspace can.
bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text of the header and of ASCII samples: numbers between white space and comments. Each call moves on in
// the file or stops at its end.
class CPnmText
{
public:
    CPnmText(const CImageBytes& file, const TImageFile& bytes, std::size_t position)
        : m_File(file), m_Bytes(bytes), m_Position(position)
    {
    }

    std::size_t Position() const { return m_Position; }

    void SkipSpaceAndComments()
    {
        while (m_Position < m_Bytes.Size)
        {
            const unsigned char c = m_Bytes.Data[m_Position];
            // The inner loop stops on the line end without taking it; the next pass of the outer
            // loop skips it as white space, and may then meet another comment.
            if (c == '#')
                while (m_Position < m_Bytes.Size && m_Bytes.Data[m_Position] != '\n' &&
                       m_Bytes.Data[m_Position] != '\r')
                    ++m_Position;
            else if (IsSpace(c))
                ++m_Position;
            else
                return;
        }
    }

    // A header field: a decimal number up to `largest`.
    std::uint32_t Field(const char* name, std::uint32_t largest)
    {
        SkipSpaceAndComments();
        // Taken after the skipping, so that the messages name the byte where the number should
        // begin.
        const std::size_t at = m_Position;
        if (m_Position >= m_Bytes.Size || !IsDigit(m_Bytes.Data[m_Position]))
            m_File.Fail(std::string("the ") + name + " at byte " + std::to_string(at) + " is not a number");
        // The limit is tested after each digit and is at most 0x7FFFFFFF, so 64 bits cannot
        // overflow however many digits follow. With a limit of 65535, "70000" fails at its fifth
        // digit.
        std::uint64_t value = 0;
        while (m_Position < m_Bytes.Size && IsDigit(m_Bytes.Data[m_Position]))
        {
            value = value * 10 + (m_Bytes.Data[m_Position++] - '0');
            if (value > largest)
                m_File.Fail(std::string("the ") + name + " at byte " + std::to_string(at) + " is larger than " +
                            std::to_string(largest));
        }
        return static_cast<std::uint32_t>(value);
    }

    // The next ASCII sample, or 0 past the end of the file; in bitmaps one digit is a sample.
    std::uint32_t Sample(bool oneDigit)
    {
        SkipSpaceAndComments();
        std::uint32_t value = 0;
        for (int digits = 0; m_Position < m_Bytes.Size && IsDigit(m_Bytes.Data[m_Position]); ++digits)
        {
            // In a bitmap "101" is three samples: the loop stops before the second digit and
            // leaves it for the next call.
            if (oneDigit && digits == 1)
                break;
            // The value stops growing once it is above 65535, but its digits are still consumed.
            // "999999" stays at 99999, which fits 32 bits and is still above any maximum, so the
            // caller treats it as too large.
            value = value > 65535 ? value : value * 10 + (m_Bytes.Data[m_Position] - '0');
            ++m_Position;
        }
        // This also catches a byte that stopped the loop before its first digit. Without the check
        // the cursor would stay on that byte and each later sample would read as 0.
        if (m_Position < m_Bytes.Size && !IsDigit(m_Bytes.Data[m_Position]) && !IsSpace(m_Bytes.Data[m_Position]) &&
            m_Bytes.Data[m_Position] != '#')
            m_File.Fail("the byte " + std::to_string(m_Position) + " in the ASCII samples is not a digit");
        return value;
    }

private:
    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

    const CImageBytes& m_File;
    TImageFile m_Bytes;
    std::size_t m_Position;
};

struct TPnmHeader
{
    int Kind = 0; // 1 to 6
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Bitmaps have no such field and keep 1, which makes DecodeBinary count one byte a sample for
    // them.
    std::uint32_t MaxValue = 1;
    // The byte after the white space that ends the header. It is one more than the file size when
    // the file stops right after the last number.
    std::size_t DataStart = 0;

    bool Bitmap() const { return Kind == 1 || Kind == 4; }
    int Channels() const { return Kind == 3 || Kind == 6 ? 3 : 1; }
    bool Ascii() const { return Kind <= 3; }
};

// Only the fields are parsed here, and the cursor stops right after the last digit. In "P5 2 1
// 255" followed by a newline, the cursor ends at byte 10, the newline, and DataStart is 11. Just
// one byte is skipped because binary samples may themselves look like white space or "#".
TPnmHeader ReadHeader(const CImageBytes& file, const TImageFile& bytes)
{
    // P7 passes this test so that the next one can refuse it with its own message.
    if (bytes.Size < 2 || bytes.Data[0] != 'P' || bytes.Data[1] < '1' || bytes.Data[1] > '7')
        file.Fail("the file does not start with P1 to P6");
    if (bytes.Data[1] == '7')
        file.Fail("PAM files (P7) are not supported");
    TPnmHeader header;
    header.Kind = bytes.Data[1] - '0';
    CPnmText text(file, bytes, 2);
    // The bound keeps width and height within a signed 32-bit int; the caller's Limits are passed
    // to NewDecodedImage later.
    header.Width = text.Field("width", 0x7FFFFFFF);
    header.Height = text.Field("height", 0x7FFFFFFF);
    if (!header.Bitmap())
    {
        // The bound of 65535 means that a sample fits two bytes and the scale table has at most
        // 65536 entries.
        header.MaxValue = text.Field("maximum value", 65535);
        if (header.MaxValue == 0)
            file.Fail("the maximum value is 0");
    }
    // One white space character ends the header.
    header.DataStart = text.Position() + 1;
    if (text.Position() < bytes.Size && !IsSpace(bytes.Data[text.Position()]))
        file.Fail("the header ends at byte " + std::to_string(text.Position()) + " without white space");
    return header;
}

// The byte of each sample value: 1 is black in bitmaps; values above the maximum are 255.
std::vector<unsigned char> SampleBytes(const TPnmHeader& header)
{
    if (header.Bitmap())
        return {255, 0};
    // One entry for each value from 0 to the maximum, so the table's size is also the bound that
    // the decoders test samples against.
    std::vector<unsigned char> bytes(header.MaxValue + 1);
    for (std::uint32_t value = 0; value <= header.MaxValue; ++value)
        bytes[value] = ScaleToByte(value, header.MaxValue);
    return bytes;
}

// Channels come as red, green, blue and are stored as blue, green, red: channel 0 goes to byte 2
// and channel 2 to byte 0. A single channel fills all three colours.
void PutSample(unsigned char* pixel, int channel, int channels, unsigned char value)
{
    if (channels == 1)
        pixel[0] = pixel[1] = pixel[2] = value;
    else
        pixel[2 - channel] = value;
    pixel[3] = 255;
}

void DecodeAscii(const CImageBytes& file, const TImageFile& bytes, const TPnmHeader& header,
                 const std::vector<unsigned char>& scale, TDecodedImage& image)
{
    // Starts on the white space that ends the header, or at the end of the file, so the cursor
    // never begins past the end.
    CPnmText text(file, bytes, header.DataStart - 1);
    const int channels = header.Channels();
    const std::size_t pixels = static_cast<std::size_t>(image.Width) * image.Height;
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < channels; ++c)
        {
            const std::uint32_t value = text.Sample(header.Bitmap());
            // The digits 2 to 9 of a bitmap have no table entry and come out black like 1.
            PutSample(image.Pixels.data() + 4 * i, c, channels,
                      value < scale.size() ? scale[value]
                      : header.Bitmap()    ? 0
                                           : 255);
        }
}

// Red, green, blue bytes as blue, green, red, alpha: sixteen pixels a step with SSE2, which opens them up to words
// 0xFFBBGGRR and exchanges red and blue, and the last pixels one by one.
void ReorderColours(const unsigned char* data, unsigned char* out, std::size_t count)
{
#if defined(__SSE2__)
    const __m128i kept = _mm_set1_epi32(static_cast<int>(0xFF00FF00)), low = _mm_set1_epi32(0xFF);
    for (; count >= 16; count -= 16, data += 48, out += 64)
    {
        __m128i pixels[4];
        PixelRuns::Sse2::LoadColours(data, pixels);
        for (int i = 0; i < 4; ++i)
        {
            // For red 0x11, green 0x22 and blue 0x33 the word is 0xFF332211. The shifts give
            // 0x00110000 and 0x00000033, the mask keeps 0xFF002200, and together they make
            // 0xFF112233, stored as the bytes 33 22 11 FF.
            const __m128i red = _mm_slli_epi32(_mm_and_si128(pixels[i], low), 16);
            const __m128i blue = _mm_and_si128(_mm_srli_epi32(pixels[i], 16), low);
            PixelRuns::Sse2::Store128(_mm_or_si128(_mm_and_si128(pixels[i], kept), _mm_or_si128(red, blue)),
                                      out + 16 * i);
        }
    }
#endif
    // Takes what the SSE2 loop leaves, such as 4 of 20 pixels, or the whole picture in a build
    // without SSE2.
    for (; count > 0; --count, data += 3, out += 4)
    {
        out[0] = data[2];
        out[1] = data[1];
        out[2] = data[0];
        out[3] = 255;
    }
}

// One byte a sample, the usual grey maps and pixmaps: samples of the maximum 255 are the bytes themselves, others
// go through the scale table, with no other choice per pixel.
void DecodeByteSamples(const unsigned char* data, int channels, const std::vector<unsigned char>& scale,
                       TDecodedImage& image)
{
    const std::size_t pixels = static_cast<std::size_t>(image.Width) * image.Height;
    // 256 entries mean a maximum of 255. Bitmaps, whose table has two entries, do not come here.
    if (scale.size() == 256)
    {
        if (channels == 1)
            PixelRuns::ConvertRun<PXF_L8, PXF_A8R8G8B8>(data, image.Pixels.data(), pixels);
        else
            ReorderColours(data, image.Pixels.data(), pixels);
        return;
    }
    // Filled up to 256 entries so that any byte can index it without a test. With a maximum of 100
    // the scale has 101 entries, and the values 101 to 255 become 255.
    unsigned char table[256];
    for (int value = 0; value < 256; ++value)
        table[value] = static_cast<std::size_t>(value) < scale.size() ? scale[value] : 255;
    unsigned char* out = image.Pixels.data();
    if (channels == 3)
        for (std::size_t i = 0; i < pixels; ++i, data += 3, out += 4)
        {
            out[0] = table[data[2]];
            out[1] = table[data[1]];
            out[2] = table[data[0]];
            out[3] = 255;
        }
    else
        for (std::size_t i = 0; i < pixels; ++i, ++data, out += 4)
            out[0] = out[1] = out[2] = table[data[0]], out[3] = 255;
}

void DecodeBinary(const CImageBytes& file, const TPnmHeader& header, const std::vector<unsigned char>& scale,
                  TDecodedImage& image)
{
    const int channels = header.Channels();
    const int sampleBytes = header.MaxValue > 255 ? 2 : 1;
    // Each bitmap row starts on a new byte, so the width is rounded up to whole bytes: 10 pixels
    // take 2.
    const std::size_t rowBytes = header.Bitmap() ? (static_cast<std::size_t>(image.Width) + 7) / 8
                                                 : static_cast<std::size_t>(image.Width) * channels * sampleBytes;
    std::vector<unsigned char> scratch;
    // The scratch buffer has to live as long as the data pointer is used. In a cut bitmap the zero
    // bits that stand for lost samples come out white.
    const unsigned char* data = file.Padded(header.DataStart, rowBytes * image.Height, scratch);
    if (!header.Bitmap() && sampleBytes == 1)
    {
        DecodeByteSamples(data, channels, scale, image);
        return;
    }
    for (int y = 0; y < image.Height; ++y)
    {
        const unsigned char* row = data + rowBytes * y;
        unsigned char* out = image.Row(y);
        for (int x = 0; x < image.Width; ++x)
        {
            if (header.Bitmap())
            {
                // The leftmost pixel is in the highest bit: pixel 10 is bit 5 of the row's byte 1.
                PutSample(out + 4 * x, 0, 1, scale[row[x / 8] >> (7 - x % 8) & 1]);
                continue;
            }
            for (int c = 0; c < channels; ++c)
            {
                // With three channels of two bytes, channel 1 of pixel 2 starts at byte (2 * 3 +
                // 1) * 2 = 14 of the row.
                const unsigned char* sample = row + (static_cast<std::size_t>(x) * channels + c) * sampleBytes;
                const std::uint32_t value = sampleBytes == 2 ? sample[0] << 8 | sample[1] : sample[0];
                PutSample(out + 4 * x, c, channels, value < scale.size() ? scale[value] : 255);
            }
        }
    }
}

} // namespace

TDecodedImage DecodePNM(const TImageFile& File, const TImageLimits& Limits)
{
    const CImageBytes file(File, "PNM");
    const TPnmHeader header = ReadHeader(file, File);
    TDecodedImage image = NewDecodedImage("PNM", header.Width, header.Height, Limits, PIXELS_UNSET);
    const std::vector<unsigned char> scale = SampleBytes(header);
    if (header.Ascii())
        DecodeAscii(file, File, header, scale, image);
    else
        DecodeBinary(file, header, scale, image);
    return image;
}

} // namespace Orna
