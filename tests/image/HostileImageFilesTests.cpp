// Files of the kinds that once crashed, hung or misread the loader: each is refused with its reason in the log, or
// loads as what it holds.
#include "ImageFileWriter.h"
#include "OrnaTestFailures.h"
#include "OrnaTestFiles.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaImagesLoader.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace Orna;
using namespace Orna::Tests;

namespace {

class HostileImageFiles : public testing::Test
{
protected:
    // The log entry that names the reason of the refusal of `name`, after checking that the refusal is the
    // loader's usual one; empty when the file loads.
    std::string RefusalReason(const std::string& name, const TBytes& bytes)
    {
        SaveBytes(name, bytes);
        m_Log.Clear();
        const std::string message =
            Tests::FailureMessage<CLoadingFailed>([&] { std::unique_ptr<CImage>(m_Loader.LoadFromFile(name)); });
        if (message == "no exception")
            return "";
        EXPECT_EQ(0u, message.find("EXCEPTION CLoadingFailed in CImagesLoader::LoadFromFile\nError in the load of '" +
                                   name + "'\nDevIL error : call to ilLoadImage failed\n"))
            << message;
        EXPECT_EQ(2u, m_Log.Entries().size());
        return m_Log.Entries().empty() ? "" : m_Log.Entries()[0];
    }

    TBytes Load(const std::string& name, const TBytes& bytes)
    {
        SaveBytes(name, bytes);
        const std::unique_ptr<CImage> image(m_Loader.LoadFromFile(name));
        EXPECT_EQ(PXF_A8R8G8B8, image->GetFormat());
        return TBytes(image->GetData(), image->GetData() + image->GetSize().x * image->GetSize().y * 4);
    }

    Tests::CLogCapture m_Log;
    Tests::CScratchDirectory m_Directory;
    CImagesLoader m_Loader;
};

TBytes Text(const std::string& text)
{
    return TBytes(text.begin(), text.end());
}

TBytes Words(std::initializer_list<std::uint32_t> colours)
{
    TBytes bgra;
    for (std::uint32_t colour : colours)
        AppendLE(bgra, colour, 4);
    return bgra;
}

TBytes Patched(TBytes bytes, std::size_t at, std::uint32_t value, int size)
{
    PutLE(bytes, at, value, size);
    return bytes;
}

} // namespace

TEST_F(HostileImageFiles, DamagedFilesAreRefusedWithTheirReasonInTheLog)
{
    const TPicture picture = PatternPicture(5, 4, ExactColours(6));
    CBmpFile fewColours(picture, 8);
    fewColours.Picture.Palette.resize(3);
    CBmpFile rle(PatternPicture(4, 2, {0xFF000000, 0xFFFFFFFF}), 8);
    rle.Compression = 1;
    TBytes overlongRun = rle.Bytes();
    overlongRun[overlongRun.size() - 8] = 200;
    CDdsFile ati2(4, 4);
    ati2.SetFourCC("ATI2");
    ati2.Data.assign(16, 0x55);
    CDdsFile dxt5(8, 8);
    dxt5.SetFourCC("DXT5");
    dxt5.Data.assign(16, 0xAA); // one block of the four the header asks for
    TBytes hugeBmp = Patched(Patched(CBmpFile(picture, 24).Bytes(), 18, 3000000, 4), 22, 2000000, 4);
    hugeBmp.resize(24 * 1024, 0x11);
    const struct
    {
        const char* Name;
        TBytes File;
        const char* Reason;
    } cases[] = {
        {"hang.pnm", Text("P6\n#"), "PNM: the width at byte 4 is not a number"},
        {"huge.bmp", hugeBmp, "BMP: the picture of 3000000 x 2000000 pixels is larger than the limit"},
        {"palette.bmp", fewColours.Bytes(), "BMP: the palette index 3 at byte"},
        {"run.bmp", overlongRun, "BMP: the run of 200 pixels at byte"},
        {"ati2.dds", ati2.Bytes(), "DDS: the compression \"ATI2\" (byte 84) is not supported"},
        {"dxt5.dds", dxt5.Bytes(), "DDS: the file ends inside the first level's pixels"},
        {"argb.dds", Patched(CDdsFile(2, 2).Bytes(), 80, 0x41, 4), "DDS: 0 bits a pixel (byte 88) is not supported"},
        {"text.png", Text("not a PNG at all"), "DevIL (png): DevIL could not decode the file"},
    };
    for (const auto& c : cases)
    {
        const std::string reason = RefusalReason(c.Name, c.File);
        EXPECT_EQ(0u, reason.find("Refused image : " + std::string(c.Name) + " : " + c.Reason)) << reason;
    }
}

TEST_F(HostileImageFiles, FilesThatHoldLessThanTheyClaimLoadWhatTheyHold)
{
    // A 16-bit TGA whose header says 514 x 1 in 48 bytes: 15 pixels of white, the rest as zeros (black).
    TBytes tga = CTgaFile(PatternPicture(514, 1, {0xFFFFFFFF}), 2, 16).Bytes();
    tga.resize(48);
    const TBytes loaded = Load("short.tga", tga);
    ASSERT_EQ(514u * 4, loaded.size());
    EXPECT_EQ(Words({0xFFFFFFFF}), TBytes(loaded.begin() + 14 * 4, loaded.begin() + 15 * 4));
    EXPECT_EQ(Words({0xFF000000}), TBytes(loaded.begin() + 15 * 4, loaded.begin() + 16 * 4));
    EXPECT_EQ(Words({0xFF000000}), TBytes(loaded.end() - 4, loaded.end()));

    // PNM pixel data that ends early (once freed twice on its way through DevIL).
    EXPECT_EQ(Words({0xFF0A0A0A, 0xFF000000, 0xFF000000, 0xFF000000}), Load("short.pnm", Text("P5 2 2 255\n\x0a")));

    // Uncompressed BMP rows that the file cuts inside the top row, after its first two bytes.
    TBytes bmp = CBmpFile(PatternPicture(3, 2, {0xFF112233}), 24).Bytes();
    bmp.resize(bmp.size() - 10);
    EXPECT_EQ(Words({0xFF002233, 0xFF000000, 0xFF000000, 0xFF112233, 0xFF112233, 0xFF112233}), Load("short.bmp", bmp));
}

TEST_F(HostileImageFiles, ValidFilesThatWereMisreadLoadAsTheyMeanIt)
{
    // An uncompressed DDS with mipmaps: the first level only, nothing read past it.
    CDdsFile mipMapped(2, 2);
    mipMapped.SetMasks(0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    mipMapped.MipMaps = 2;
    mipMapped.Data = Words({0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0x11121314});
    // A 1 x 1 DXT1 file whose header claims a depth, a pitch and mipmaps it does not have.
    CDdsFile dxt1(1, 1);
    dxt1.SetFourCC("DXT1");
    dxt1.MipMaps = 9;
    dxt1.Data = ColourBlock(0xF800, 0x001F, 0);
    TBytes damagedDxt1 = Patched(Patched(dxt1.Bytes(), 20, 0xFFFFFFF0, 4), 24, 4096, 4);
    // A 16-bit SGI file, a one-line ASCII PGM, a 1-bit PBM and a 16-bit PGM.
    const TPicture grey = PatternPicture(3, 2, {0xFF000000, 0xFFFFFFFF, 0xFF000000});
    const struct
    {
        const char* Name;
        TBytes File;
        TBytes Expected;
    } cases[] = {
        {"mipmaps.dds", mipMapped.Bytes(), Words({0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10})},
        {"damaged.dds", damagedDxt1, Words({0xFFFF0000})},
        {"sixteen.sgi", CSgiFile(grey, 1, 2, true).Bytes(), grey.Bgra()},
        {"oneline.pnm", Text(PnmFile(grey, 2, 255, " ")), grey.Bgra()},
        {"bits.pbm", Text(PnmFile(grey, 1)), grey.Bgra()},
        {"sixteen.pgm", Text(PnmFile(grey, 5, 65535)), grey.Bgra()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Expected, Load(c.Name, c.File)) << c.Name;
}

TEST_F(HostileImageFiles, AFailedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    const TBytes old = Text("the picture that was there");
    for (const char* name : {"kept.pnm", "kept.xyz"})
    {
        SaveBytes(name, old);
        const CImage image(CVector2<int>(2, 2));
        EXPECT_THROW(m_Loader.SaveToFile(&image, name), CLoadingFailed);
        EXPECT_EQ(std::string(old.begin(), old.end()), Tests::ReadFile(name)) << name;
    }
    // libjpeg ends the process that writes a picture wider than 65500 pixels.
    SaveBytes("wide.jpg", old);
    const CImage wide(CVector2<int>(70000, 1));
    EXPECT_THROW(m_Loader.SaveToFile(&wide, "wide.jpg"), CLoadingFailed);
    EXPECT_EQ(std::string(old.begin(), old.end()), Tests::ReadFile("wide.jpg"));
    // A directory in the file's place is not replaced either.
    std::filesystem::create_directory("folder.png");
    const CImage image(CVector2<int>(2, 2));
    EXPECT_THROW(m_Loader.SaveToFile(&image, "folder.png"), CLoadingFailed);
    EXPECT_TRUE(std::filesystem::is_directory("folder.png"));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        entries += entry.path().filename().string().find(".saving-") != std::string::npos;
    EXPECT_EQ(0u, entries) << "a temporary file is left";
}
