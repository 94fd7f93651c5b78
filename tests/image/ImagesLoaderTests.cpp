/*
 * Checks the DevIL-based image loader with real files: pictures are saved by the loader itself or
 * assembled byte by byte by the helpers in Files, then loaded and compared as blue, green, red,
 * alpha bytes, top row first. Failures are compared by the text of the exception and by the
 * captured log entries, so both wordings are part of what is tested. Tests clear the log just
 * before the call whose entries they count. The fixture owns one loader per test; the last test
 * goes through the media manager instead and needs the fixture's loader to be gone.
 */
#include "OrnaTestFailures.h"
#include "OrnaTestFiles.h"
#include "OrnaTestImages.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaMediaManager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace Orna;
using Tests::ImageBytes;
using Tests::PatternImage;

namespace {

typedef std::vector<unsigned char> TBytes;
typedef std::vector<std::string> TLines;

// Image files written byte by byte, so that what the loader reads does not depend on DevIL's own writers.
namespace Files {

// Shifts the wanted byte down and lets the cast drop the rest, lowest byte first: 2835 is 0x0B13,
// so four bytes give 13 0B 00 00 in hexadecimal. The count must not exceed 4, as a shift by 32 is
// undefined; a smaller count cuts off the high bytes.
std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>(value >> (8 * i));
    return text;
}

// The same with the highest of the requested bytes first, as PNG wants its numbers: 25700 in two
// bytes gives 0x64, 0x64.
std::string BigEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = bytes - 1; i >= 0; --i)
        text += static_cast<char>(value >> (8 * i));
    return text;
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table: it starts with all bits
// set and is inverted at the end, so an empty string gives 0.
std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    // The unsigned type matters: a plain char of 0x80 or more could be negative and would flip the
    // upper 24 bits of the sum as well.
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type and the data. A chunk
// without data, such as IEND, therefore has length 0 and still a checksum over its four letters.
std::string PngChunk(const std::string& type, const std::string& data)
{
    return BigEndian(static_cast<std::uint32_t>(data.size()), 4) + type + data + BigEndian(Crc32(type + data), 4);
}

// A zlib stream of one stored (uncompressed) block.
std::string StoredZlib(const std::string& data)
{
    // The Adler-32 checksum that ends a zlib stream: a is 1 plus the sum of the bytes, b the sum
    // of the successive values of a. For a single zero byte both are 1, giving 0x00010001.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : data)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block gives its length in 16 bits, followed by the complement, so the data may have
    // at most 65535 bytes. For 27 bytes these are 0x001B and 0xFFE4. They are little-endian,
    // whereas the checksum at the end is big-endian.
    const std::uint32_t length = static_cast<std::uint32_t>(data.size());
    return std::string("\x78\x01\x01", 3) + LittleEndian(length, 2) + LittleEndian(~length & 0xFFFF, 2) + data +
           BigEndian(b << 16 | a, 4);
}

// A PNG file with 16 bits per sample, top row first; colour type 6 is RGBA, 0 is grey.
std::string Png16(int width, int height, int colourType, const std::vector<std::uint16_t>& samples)
{
    // The samples per row follow from the total, so the caller gives no channel count: 12 samples
    // in 3 rows are 4 per row, one RGBA pixel. The height must not be 0 and must divide the number
    // of samples.
    const std::size_t rowSamples = samples.size() / height;
    std::string raw;
    for (int y = 0; y < height; ++y)
    {
        // Each PNG row begins with a filter byte, and 0 leaves the row unfiltered. A row of 4
        // samples thus takes 1 + 4 * 2 = 9 bytes.
        raw += '\0';
        for (std::size_t i = 0; i < rowSamples; ++i)
            raw += BigEndian(samples[y * rowSamples + i], 2);
    }
    // The header is 13 bytes long: two sizes of 4 bytes, the bit depth, the colour type, and three
    // zeros for compression, filter method and no interlacing.
    const std::string header = BigEndian(width, 4) + BigEndian(height, 4) + static_cast<char>(16) +
                               static_cast<char>(colourType) + std::string(3, '\0');
    return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", StoredZlib(raw)) + PngChunk("IEND", "");
}

// A binary PPM file from red, green, blue bytes, top row first.
std::string Ppm(int width, int height, const TBytes& rgb)
{
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           std::string(rgb.begin(), rgb.end());
}

// A 24-bit BMP file from red, green, blue bytes given top row first; the file stores the bottom row first.
std::string Bmp24(int width, int height, const TBytes& rgb)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and gets (9 + 3) /
    // 4 * 4 = 12.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = height - 1; y >= 0; --y)
    {
        // The channels are walked from 2 down to 0 because the file stores blue first.
        for (int x = 0; x < width; ++x)
            for (int channel = 2; channel >= 0; --channel)
                pixels += static_cast<char>(rgb[(x + y * width) * 3 + channel]);
        pixels += std::string(rowBytes - width * 3, '\0');
    }
    // The pixels start right after the 14-byte file header and the 40-byte information header, as
    // 24-bit pixels need no palette. For 3 x 2 pixels the file has 54 + 24 = 78 bytes.
    const std::uint32_t offset = 14 + 40;
    return "BM" + LittleEndian(offset + static_cast<std::uint32_t>(pixels.size()), 4) + LittleEndian(0, 4) +
           LittleEndian(offset, 4) + LittleEndian(40, 4) + LittleEndian(width, 4) + LittleEndian(height, 4) +
           LittleEndian(1, 2) + LittleEndian(24, 2) + LittleEndian(0, 4) +
           LittleEndian(static_cast<std::uint32_t>(pixels.size()), 4) + LittleEndian(2835, 4) + LittleEndian(2835, 4) +
           LittleEndian(0, 4) + LittleEndian(0, 4) + pixels;
}

// A Radiance picture, which DevIL decodes into floating-point channels; each pixel is red, green, blue, exponent.
std::string Hdr(int width, int height, const TBytes& rgbe)
{
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) +
           "\n" + std::string(rgbe.begin(), rgbe.end());
}

} // namespace Files

// Four opaque quadrants of 16 x 16 pixels: whole blocks of lossy coders, and a picture whose flip shows.
CImage Quadrants()
{
    const CColor colours[4] = {CColor(0xFFC02010), CColor(0xFF20C040), CColor(0xFF3050E0), CColor(0xFFE0E0A0)};
    CImage image(CVector2<int>(32, 32));
    // The index is the column half plus twice the row half: pixel (20, 5) takes colour 1 and pixel
    // (5, 20) colour 2. A flip exchanges colours 0 and 2, and 1 and 3.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.SetPixel(x, y, colours[x / 16 + 2 * (y / 16)]);
    return image;
}

// The pixels of a red, green, blue picture as the loader must deliver them: blue, green, red, alpha 255.
TBytes Bgra(const TBytes& rgb)
{
    // Works on groups of three, so the length of rgb must be a multiple of 3. Red {255, 0, 0}
    // becomes {0, 0, 255, 255}.
    TBytes bgra;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        bgra.insert(bgra.end(), {rgb[i + 2], rgb[i + 1], rgb[i], 255});
    return bgra;
}

// Red, green, blue: a top row of red, green, blue and a bottom row of white, black, grey.
const TBytes SIX_PIXELS = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};

class ImagesLoader : public testing::Test
{
protected:
    // Takes ownership of the raw pointer that LoadFromFile returns, so the image is freed even
    // when an assertion leaves the test early.
    std::unique_ptr<CImage> Load(const std::string& name)
    {
        return std::unique_ptr<CImage>(m_Loader.LoadFromFile(name));
    }

    // The full message of the CLoadingFailed that loading `name` raises, up to the line number.
    std::string LoadingFailure(const std::string& name)
    {
        // Cutting at the line number keeps the comparison independent of edits in the loader's
        // source. If the marker is missing, find returns npos and the whole message is kept, so
        // the comparison fails visibly.
        const std::string message = Tests::FailureMessage<CLoadingFailed>([&] { Load(name); });
        return message.substr(0, message.find("Line: "));
    }

    // Builds the text that LoadingFailure returns, down to the trailing space before the line
    // number. For saving it serves as the expected beginning of the full message.
    static std::string Failure(const std::string& where, const std::string& file, const std::string& message)
    {
        return "EXCEPTION CLoadingFailed in " + where + "\nError in the load of '" + file + "'\n" + message +
               "\nFile: 'OrnaImagesLoader' ";
    }

    // Members are destroyed in reverse order, so the loader goes first, while the scratch
    // directory and the log capture still exist.
    Tests::CLogCapture m_Log;
    Tests::CScratchDirectory m_Directory;
    CImagesLoader m_Loader;
};

} // namespace

TEST_F(ImagesLoader, LosslessFormatsGiveBackTheSavedPixelsTopRowFirst)
{
    const struct
    {
        const char* Extension;
        // Whether the saved alpha comes back. Where it is false, the loader must deliver alpha
        // 255, whatever was saved.
        bool KeepsAlpha;
    } cases[] = {{"bmp", false}, {"pcx", true}, {"png", true}, {"sgi", true}, {"tga", true}, {"tif", true}};
    // A width of 7 gives rows of 21 bytes at 24 bits per pixel, which BMP pads to 24, so a mistake
    // in the padding would shift the lower rows.
    const CImage saved = PatternImage(CVector2<int>(7, 5), PXF_A8R8G8B8, 2);
    for (const auto& c : cases)
    {
        const std::string name = std::string("saved.") + c.Extension;
        m_Loader.SaveToFile(&saved, name);
        const std::unique_ptr<CImage> loaded = Load(name);
        ASSERT_EQ(saved.GetSize(), loaded->GetSize()) << name;
        ASSERT_EQ(PXF_A8R8G8B8, loaded->GetFormat()) << name;
        for (int y = 0; y < 5; ++y)
        {
            for (int x = 0; x < 7; ++x)
            {
                CColor expected = saved.GetPixel(x, y);
                if (!c.KeepsAlpha)
                    expected.SetAlpha(255);
                ASSERT_EQ(expected.ToARGB(), loaded->GetPixel(x, y).ToARGB()) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ImagesLoader, LossyFormatsGiveBackNearlyTheSavedPixelsTopRowFirst)
{
    const CImage saved = Quadrants();
    for (const char* extension : {"dds", "jpg"})
    {
        const std::string name = std::string("saved.") + extension;
        m_Loader.SaveToFile(&saved, name);
        const std::unique_ptr<CImage> loaded = Load(name);
        ASSERT_EQ(saved.GetSize(), loaded->GetSize()) << name;
        // Inside each quadrant: a decoder may blend colours across their edges.
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                // Keeps offsets 2 to 13 of each quadrant, which leaves 12 x 12 pixels in each,
                // with a margin of two pixels around them.
                if (x % 16 < 2 || x % 16 > 13 || y % 16 < 2 || y % 16 > 13)
                    continue;
                unsigned char expected[4], actual[4];
                saved.GetPixel(x, y, expected);
                loaded->GetPixel(x, y, actual);
                // The loop includes the alpha byte, so opaque pixels must come back nearly opaque
                // too.
                for (int i = 0; i < 4; ++i)
                    ASSERT_NEAR(expected[i], actual[i], 8) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ImagesLoader, LoadedPixelsStartWithTheTopLeftPixelAsAViewerShowsIt)
{
    // The two files hold the same picture with opposite row orders, PPM from the top and BMP from
    // the bottom. A loader that ignored the stored order would turn one of them upside down.
    const struct
    {
        const char* Name;
        std::string Contents;
    } cases[] = {
        {"six.pnm", Files::Ppm(3, 2, SIX_PIXELS)},
        {"six.bmp", Files::Bmp24(3, 2, SIX_PIXELS)},
    };
    for (const auto& c : cases)
    {
        Tests::WriteFile(c.Name, c.Contents);
        const std::unique_ptr<CImage> loaded = Load(c.Name);
        EXPECT_EQ(CVector2<int>(3, 2), loaded->GetSize()) << c.Name;
        EXPECT_EQ(Bgra(SIX_PIXELS), ImageBytes(*loaded)) << c.Name;
    }
}

TEST_F(ImagesLoader, SixteenBitAndFloatingPointChannelsAreConvertedToBytes)
{
    // Samples b * 257 have the byte b as their 8-bit value, however the conversion rounds.
    const std::vector<std::uint16_t> rgba = {10 * 257, 20 * 257, 30 * 257, 40 * 257,  50 * 257,  60 * 257,
                                             70 * 257, 80 * 257, 90 * 257, 100 * 257, 110 * 257, 120 * 257};
    // 100 * 257 is 25700, or 0x6464: taking the high byte and dividing by 257 both give 100.
    const std::vector<std::uint16_t> grey = {0, 100 * 257, 255 * 257};
    Tests::WriteFile("colour16.png", Files::Png16(1, 3, 6, rgba));
    Tests::WriteFile("grey16.png", Files::Png16(3, 1, 0, grey));
    // Red 1.0, green 0.5, blue 0.25 and the same at half the intensity.
    Tests::WriteFile("float.hdr", Files::Hdr(2, 1, {128, 64, 32, 129, 128, 64, 32, 128}));

    const std::unique_ptr<CImage> colour = Load("colour16.png");
    EXPECT_EQ(CVector2<int>(1, 3), colour->GetSize());
    // Each group of four samples arrives with red and blue exchanged: 10, 20, 30, 40 becomes 30,
    // 20, 10, 40.
    EXPECT_EQ((TBytes{30, 20, 10, 40, 70, 60, 50, 80, 110, 100, 90, 120}), ImageBytes(*colour));

    EXPECT_EQ((TBytes{0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}), ImageBytes(*Load("grey16.png")));

    // A channel is its byte / 256 * 2^(exponent - 128), so 128 with exponent 129 is 1.0, or 255.
    // Then 0.25 * 255 = 63.75 and 0.5 * 255 = 127.5 can be rounded either way, hence the tolerance
    // of 1.
    const TBytes expected = {64, 128, 255, 255, 32, 64, 128, 255};
    const TBytes actual = ImageBytes(*Load("float.hdr"));
    // Has to stop the test on a mismatch, because the loop below indexes both arrays by the
    // expected size.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << "byte " << i;
}

TEST_F(ImagesLoader, SavingAGreyImageWritesGreyColourPixels)
{
    CImage grey(CVector2<int>(3, 1), PXF_L8);
    // These are raw bytes for the overload of SetPixel that takes a pointer, so no conversion from
    // a colour changes the value 77.
    const unsigned char values[3] = {0, 77, 255};
    for (int x = 0; x < 3; ++x)
        grey.SetPixel(x, 0, &values[x]);
    m_Loader.SaveToFile(&grey, "grey.png");
    EXPECT_EQ((TBytes{0, 0, 0, 255, 77, 77, 77, 255, 255, 255, 255, 255}), ImageBytes(*Load("grey.png")));
}

TEST_F(ImagesLoader, SavingReplacesAnExistingFileAndIsLogged)
{
    const CImage first = PatternImage(CVector2<int>(4, 4));
    m_Loader.SaveToFile(&first, "twice.tga");
    // The second image has 6 pixels against 16 in the first, so a file that was overwritten
    // without being cut, or not replaced at all, would not go unnoticed in the size or the pixels.
    const CImage second = PatternImage(CVector2<int>(2, 3), PXF_A8R8G8B8, 9);
    m_Log.Clear();
    m_Loader.SaveToFile(&second, "twice.tga");
    EXPECT_EQ(TLines{"Save of the image : twice.tga"}, m_Log.Entries());
    m_Log.Clear();
    EXPECT_EQ(ImageBytes(second), ImageBytes(*Load("twice.tga")));
    EXPECT_EQ(TLines{"Load of the image : twice.tga"}, m_Log.Entries());
}

TEST_F(ImagesLoader, SavingACompressedImageIsUnsupportedAndWritesNothing)
{
    const CImage compressed(CVector2<int>(4, 4), PXF_DXTC1);
    EXPECT_THROW(m_Loader.SaveToFile(&compressed, "compressed.png"), CUnsupported);
    // The refusal must come before the file is created, so that no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists("compressed.png"));
}

TEST_F(ImagesLoader, WhatDevILCannotWriteFails)
{
    // DevIL writes portable anymaps only under the names .ppm, .pgm and .pbm; an empty image it does not write.
    const CImage image = PatternImage(CVector2<int>(2, 2));
    const CImage empty(CVector2<int>(0, 0));
    // The first three cases fail when the file is written, by its extension or by its missing
    // folder. The empty image fails earlier, when its pixels are handed to DevIL, so the message
    // names another call.
    const struct
    {
        // References, so the two images above must outlive the table.
        const CImage& Image;
        const char* Name;
        const char* Message;
    } cases[] = {
        {image, "picture.pnm", "DevIL error : call to ilSaveImage failed"},
        {image, "picture.xyz", "DevIL error : call to ilSaveImage failed"},
        {image, "missing/picture.png", "DevIL error : call to ilSaveImage failed"},
        {empty, "empty.png", "DevIL error : call to ilTexImage failed"},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        const std::string message =
            Tests::FailureMessage<CLoadingFailed>([&] { m_Loader.SaveToFile(&c.Image, c.Name); });
        EXPECT_EQ(0u, message.find(Failure("CImagesLoader::SaveToFile", c.Name, c.Message))) << message;
        // The entry "Save of the image" must not appear here: it reports a completed save, not an
        // attempt.
        ASSERT_EQ(1u, m_Log.Entries().size()) << "only the failure is logged";
        EXPECT_EQ(0u, m_Log.Entries()[0].find("EXCEPTION CLoadingFailed in CImagesLoader::SaveToFile"));
    }
}

TEST_F(ImagesLoader, RawFilesAreWrittenInDevILsLayoutAndReadBack)
{
    // DevIL's raw layout: width, height and depth as 32-bit words, bytes per pixel and per channel, then the
    // rows in DevIL's own order, the bottom row first.
    const CImage image = PatternImage(CVector2<int>(3, 2), PXF_A8R8G8B8, 4);
    m_Loader.SaveToFile(&image, "picture.raw");
    const TBytes pixels = ImageBytes(image);
    // A row is 3 * 4 = 12 bytes, so bytes 12 to 23, the bottom row, come before bytes 0 to 11.
    // With the 14-byte header the file has 38 bytes.
    const std::string expected = Files::LittleEndian(3, 4) + Files::LittleEndian(2, 4) + Files::LittleEndian(1, 4) +
                                 "\x04\x01" + std::string(pixels.begin() + 12, pixels.end()) +
                                 std::string(pixels.begin(), pixels.begin() + 12);
    EXPECT_EQ(expected, Tests::ReadFile("picture.raw"));
    EXPECT_EQ(pixels, ImageBytes(*Load("picture.raw")));
}

TEST_F(ImagesLoader, FilesThatAreNotImagesFailToLoadAfterALogEntrySayingWhy)
{
    const std::string text = "This is a text file, not a picture.\n";
    const struct
    {
        const char* Name;
        std::string Contents;
    } cases[] = {
        {"text.png", text}, {"text.bmp", text}, {"text.tga", text}, {"text.jpg", text},
        {"text.dds", text}, {"text.tif", text}, {"empty.png", ""},  {"empty.pcx", ""},
    };
    for (const auto& c : cases)
    {
        Tests::WriteFile(c.Name, c.Contents);
        m_Log.Clear();
        EXPECT_EQ(Failure("CImagesLoader::LoadFromFile", c.Name, "DevIL error : call to ilLoadImage failed"),
                  LoadingFailure(c.Name));
        // The order matters: the reason for the refusal is logged first, then the exception. A
        // successful load logs a single, different entry.
        ASSERT_EQ(2u, m_Log.Entries().size()) << c.Name;
        // Only the part up to the second colon is fixed here, as the reason depends on the format
        // and the content.
        EXPECT_EQ(0u, m_Log.Entries()[0].find("Refused image : " + std::string(c.Name) + " : ")) << m_Log.Entries()[0];
        EXPECT_EQ(0u, m_Log.Entries()[1].find("EXCEPTION CLoadingFailed in CImagesLoader::LoadFromFile --> Error in "
                                              "the load of '" +
                                              std::string(c.Name) + "'"));
    }
    EXPECT_EQ(Failure("CImagesLoader::LoadFromFile", "absent.png", "DevIL error : call to ilLoadImage failed"),
              LoadingFailure("absent.png"));
}

TEST_F(ImagesLoader, FoldersAndPipesFailToLoadWithoutWaitingForAWriter)
{
    // Leftovers of an earlier run must go first, since mkfifo fails on a name that already exists.
    std::filesystem::remove_all("folder.tga");
    std::filesystem::remove("pipe.bmp");
    std::filesystem::create_directory("folder.tga");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A loader that opened it that way would hang this test instead of failing it.
    ASSERT_EQ(0, mkfifo("pipe.bmp", 0600));
    // The loop variable is a std::string, built from each literal, because the expected log text
    // is joined to it with +.
    for (const std::string name : {"folder.tga", "pipe.bmp"})
    {
        m_Log.Clear();
        EXPECT_EQ(Failure("CImagesLoader::LoadFromFile", name, "DevIL error : call to ilLoadImage failed"),
                  LoadingFailure(name));
        ASSERT_FALSE(m_Log.Entries().empty());
        // The exception has the same text for a folder, a pipe or a missing file; the log entry is
        // what tells the reasons apart.
        EXPECT_EQ("Refused image : " + name + " : the file cannot be opened: it is not a regular file",
                  m_Log.Entries()[0]);
    }
    std::filesystem::remove("pipe.bmp");
}

TEST_F(ImagesLoader, MissingFilesFailToLoadAfterALogEntryWithTheSystemsReason)
{
    // Makes sure that the name is really absent, so that the system's reason is the one for a
    // missing file.
    std::filesystem::remove("missing.bmp");
    EXPECT_EQ(Failure("CImagesLoader::LoadFromFile", "missing.bmp", "DevIL error : call to ilLoadImage failed"),
              LoadingFailure("missing.bmp"));
    ASSERT_FALSE(m_Log.Entries().empty());
    EXPECT_EQ("Refused image : missing.bmp : the file cannot be opened: No such file or directory", m_Log.Entries()[0]);
}

TEST_F(ImagesLoader, CutFilesOfCheckedFormatsFailToLoad)
{
    const CImage saved = Quadrants();
    for (const char* extension : {"png", "jpg", "tif", "dds"})
    {
        const std::string whole = std::string("whole.") + extension;
        m_Loader.SaveToFile(&saved, whole);
        const std::string bytes = Tests::ReadFile(whole);
        // The cuts fall at various depths: 8 bytes are just the PNG signature, and 128 bytes are
        // the whole header of a DDS file without any pixels. Each length must be below the size of
        // the file, because substr with a larger one returns the file whole. The casts give the
        // list one element type, that of bytes.size() / 2.
        for (std::size_t length : {std::size_t(1), std::size_t(8), std::size_t(30), std::size_t(64), std::size_t(96),
                                   std::size_t(128), bytes.size() / 2})
        {
            const std::string name = std::string("cut.") + extension;
            Tests::WriteFile(name, bytes.substr(0, length));
            EXPECT_EQ(Failure("CImagesLoader::LoadFromFile", name, "DevIL error : call to ilLoadImage failed"),
                      LoadingFailure(name))
                << whole << " cut to " << length << " bytes";
        }
    }
}

TEST_F(ImagesLoader, CutPixelDataOfUncompressedFormatsReadsAsZeros)
{
    // DevIL decodes these formats whatever their length; the pixels missing at the end of the file are black.
    const TBytes pixels = Bgra(SIX_PIXELS), black = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    const TBytes top(pixels.begin(), pixels.begin() + 12), bottom(pixels.begin() + 12, pixels.end());
    // The first argument is taken by value, so it can be extended and returned without changing
    // the caller's row.
    const auto join = [](TBytes first, const TBytes& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const std::string ppm = Files::Ppm(3, 2, SIX_PIXELS), bmp = Files::Bmp24(3, 2, SIX_PIXELS);
    // Each file loses exactly its last row: 3 * 3 = 9 bytes in the PPM, and 12 in the BMP because
    // of the three padding bytes. The headers still announce two rows.
    const struct
    {
        const char* Name;
        std::string Contents;
        TBytes Expected;
    } cases[] = {
        {"cut.pnm", ppm.substr(0, ppm.size() - 9), join(top, black)},     // a PPM file ends with its bottom row
        {"cut.bmp", bmp.substr(0, bmp.size() - 12), join(black, bottom)}, // a BMP file with its top row
    };
    for (const auto& c : cases)
    {
        Tests::WriteFile(c.Name, c.Contents);
        EXPECT_EQ(c.Expected, ImageBytes(*Load(c.Name))) << c.Name;
    }
}

// Without the fixture's loader: DevIL's state is shared, so a second loader would shut it down under the first.
TEST(ImagesLoaderInMediaManager, ReceivesFoundEngineFileNames)
{
    Tests::CLogCapture log;
    Tests::CScratchDirectory directory;
    CMediaManager::Create();
    // The extensions are registered in lower case, while the file below is named Wall.PNG, so the
    // choice of a loader must not depend on case.
    CMediaManager::Instance().RegisterLoader(new CImagesLoader, "bmp, dds, jpg, pcx, png, pnm, raw, sgi, tga, tif");
    CMediaManager::Instance().AddSearchPath("textures");
    // Saving does not create folders for the loader: a missing one makes the save fail, as
    // WhatDevILCannotWriteFails shows.
    std::filesystem::create_directories("textures/sub");
    const CImage saved = PatternImage(CVector2<int>(3, 3));
    // The name uses the engine's backslashes. The file must appear under the system's separators
    // with its upper-case letters kept.
    CMediaManager::Instance().SaveMediaToFile(&saved, "textures\\sub\\Wall.PNG");
    EXPECT_TRUE(std::filesystem::exists("textures/sub/Wall.PNG"));

    // The name is relative to the search path added above, so the manager has to find
    // textures\sub\Wall.PNG before the loader sees it.
    std::unique_ptr<CImage> loaded(CMediaManager::Instance().LoadMediaFromFile<CImage>("sub\\Wall.PNG"));
    EXPECT_EQ(ImageBytes(saved), ImageBytes(*loaded));

    Tests::WriteFile("textures/bad.tga", "not a picture");
    const std::string message =
        Tests::FailureMessage<CLoadingFailed>([] { CMediaManager::Instance().LoadMediaFromFile<CImage>("bad.tga"); });
    // The message names the file as it was found, with the search path and a backslash, not as it
    // was asked for.
    EXPECT_EQ(0u, message.find("EXCEPTION CLoadingFailed in CImagesLoader::LoadFromFile\nError in the load of "
                               "'textures\\bad.tga'\nDevIL error : call to ilLoadImage failed\n"))
        << message;
    // Comes after the last use of Instance(). The checks above are EXPECT, not ASSERT, so a failed
    // one still lets the test reach this line.
    CMediaManager::Destroy();
}
