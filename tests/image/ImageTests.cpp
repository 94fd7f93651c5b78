/*
 * Checks the image class through its public calls: construction and ownership of pixels, raw and
 * colour access, fill, flip, mirror, cutting out rectangles, and copying with format conversion
 * and rescaling. A typical test builds a zeroed or patterned image, applies one operation, and
 * compares the stored bytes, read whole with ImageBytes or one pixel at a time with Pixel. Refused
 * arguments are recognised by the beginning of the assertion message, which quotes the violated
 * condition, so rewording a condition in the engine breaks these tests. The tests share no
 * changing state and can run in any order.
 */
#include "OrnaTestFailures.h"
#include "OrnaTestImages.h"

#include <Orna/OrnaImage.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Orna;
using Tests::ImageBytes;
using Tests::PatternImage;

namespace {

typedef std::vector<unsigned char> TBytes;

// The formats that CopyImage converts between, in both directions. The DXT formats stay out
// because converting to or from them throws CUnsupported.
const TPixelFormat UNCOMPRESSED[] = {PXF_L8, PXF_A8L8, PXF_A1R5G5B5, PXF_A4R4G4B4, PXF_R8G8B8, PXF_A8R8G8B8};

// Reads through the raw overload of GetPixel, so the bytes come back as stored, without a
// conversion to CColor. The buffer is sized from the format because that overload writes one pixel
// of the image's own format: one byte for PXF_L8, four for PXF_A8R8G8B8.
TBytes Pixel(const CImage& image, int x, int y)
{
    TBytes pixel(GetBytesPerPixel(image.GetFormat()));
    image.GetPixel(x, y, pixel.data());
    return pixel;
}

} // namespace

TEST(Image, TheDefaultIsOneTransparentBlackPixel)
{
    CImage image;
    EXPECT_EQ(CVector2<int>(1, 1), image.GetSize());
    EXPECT_EQ(PXF_A8R8G8B8, image.GetFormat());
    EXPECT_EQ((TBytes{0, 0, 0, 0}), ImageBytes(image));
}

TEST(Image, ConstructionSizesThePixelsByFormat)
{
    for (TPixelFormat format : {PXF_L8, PXF_A8L8, PXF_R8G8B8, PXF_A8R8G8B8, PXF_DXTC1, PXF_DXTC5})
    {
        // Compressed formats are sized by the same product of width, height and bytes per pixel as
        // the others, even for 3 x 2, which is not a whole 4 x 4 block.
        const unsigned int bytes = GetBytesPerPixel(format);
        const TBytes source(3 * 2 * bytes, 0x42);
        CImage copied(CVector2<int>(3, 2), format, source.data());
        EXPECT_EQ(source, ImageBytes(copied)) << FormatToString(format);
        EXPECT_EQ(TBytes(3 * 2 * bytes, 0), ImageBytes(CImage(CVector2<int>(3, 2), format)));
    }
}

TEST(Image, ConstructionCopiesThePixels)
{
    TBytes source = {1, 2, 3, 4, 5, 6, 7, 8};
    CImage image(CVector2<int>(2, 1), PXF_A8R8G8B8, source.data());
    // Changing the source after construction would show through if the image kept the pointer
    // instead of copying.
    source[0] = 99;
    EXPECT_EQ((TBytes{1, 2, 3, 4, 5, 6, 7, 8}), ImageBytes(image));

    CImage copy = image;
    copy.SetPixel(0, 0, CColor(0xFFFFFFFF));
    EXPECT_EQ((TBytes{1, 2, 3, 4}), Pixel(image, 0, 0)) << "copies own their pixels";
}

TEST(Image, AssignmentTakesTheSizeFormatAndACopyOfThePixels)
{
    const CImage source = PatternImage(CVector2<int>(3, 2), PXF_R8G8B8);
    // The targets differ from the source in size and format, match it in both, or hold one default
    // pixel. The matching one has a block of the right size already and must still end up with its
    // own data. The loop variable is a value because the elements of the list are const and could
    // not be assigned to.
    for (CImage target : {CImage(CVector2<int>(5, 4), PXF_L8), CImage(CVector2<int>(3, 2), PXF_R8G8B8), CImage()})
    {
        target = source;
        EXPECT_EQ(CVector2<int>(3, 2), target.GetSize());
        EXPECT_EQ(PXF_R8G8B8, target.GetFormat());
        EXPECT_EQ(ImageBytes(source), ImageBytes(target));
        EXPECT_NE(source.GetData(), target.GetData());
    }
    CImage empty(CVector2<int>(0, 0));
    empty = source;
    EXPECT_EQ(ImageBytes(source), ImageBytes(empty));
    // Assigning an image without pixels must drop the ones held before, not keep the old block
    // under the new size.
    empty = CImage(CVector2<int>(0, 3));
    EXPECT_EQ(nullptr, empty.GetData());
}

TEST(Image, ConstructionFromPixelBytesTakesThemOverWithoutACopy)
{
    TPixelBytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The address is taken before the move. Finding the same address in the image afterwards
    // proves that the block changed hands and was not duplicated.
    const unsigned char* block = pixels.data();
    const CImage image(CVector2<int>(2, 2), PXF_R8G8B8, std::move(pixels));
    EXPECT_EQ(block, image.GetData());
    EXPECT_EQ((TBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), ImageBytes(image));
    EXPECT_TRUE(pixels.empty());

    // The text stops at the parenthesis after the file name and must be found at position 0, so
    // whatever follows in the message may vary.
    const std::string message = "Unsatisfied condition\n\nm_Pixels.size() == ByteCount(Size, Format)\nOrnaImage (";
    // The image needs 2 * 2 * 4 = 16 bytes. The counts are none, one too few and one too many, so
    // a surplus is refused just as a shortage is.
    for (std::size_t count : {0, 15, 17})
        EXPECT_EQ(0u, Tests::FailureMessage<CAssertException>([&] {
                          CImage wrong(CVector2<int>(2, 2), PXF_A8R8G8B8, TPixelBytes(count, 0));
                      }).find(message))
            << count << " bytes for 16";
}

TEST(Image, EmptyImagesHaveNoData)
{
    for (CVector2<int> size : {CVector2<int>(0, 0), CVector2<int>(0, 5), CVector2<int>(5, 0)})
        EXPECT_EQ(nullptr, CImage(size).GetData());
    // The size is not empty here: the format value alone leaves the image without data.
    EXPECT_EQ(nullptr, CImage(CVector2<int>(4, 4), static_cast<TPixelFormat>(9)).GetData());
    // A null pointer is accepted when there are zero bytes to copy. CopyingFromNullPixelsIsRefused
    // covers the same call with a size that needs pixels.
    EXPECT_EQ(nullptr, CImage(CVector2<int>(0, 3), PXF_L8, nullptr).GetData()) << "no pixels to copy";
}

TEST(Image, NegativeSizesAreRefused)
{
    const unsigned char pixels[4] = {};
    const std::string message = "Unsatisfied condition\n\nSize.x >= 0 && Size.y >= 0\nOrnaImage (";
    // Checking the product of the sides would not be enough: -1 * -1 is 1, 0 * -1 is 0, and -65536
    // * -65536 is 2^32, which wraps to 0 in 32 bits. The condition therefore has to look at each
    // side by itself.
    for (CVector2<int> size : {CVector2<int>(-1, -1), CVector2<int>(-1, 4), CVector2<int>(4, -2),
                               CVector2<int>(-65536, -65536), CVector2<int>(0, -1)})
    {
        EXPECT_EQ(0u, Tests::FailureMessage<CAssertException>([&] { CImage image(size); }).find(message));
        EXPECT_EQ(0u,
                  Tests::FailureMessage<CAssertException>([&] { CImage image(size, PXF_L8, pixels); }).find(message));
    }
}

TEST(Image, CopyingFromNullPixelsIsRefused)
{
    const std::string message = "Unsatisfied condition\n\nPixels != NULL\nOrnaImage (";
    EXPECT_EQ(0u, Tests::FailureMessage<CAssertException>([] {
                      CImage image(CVector2<int>(2, 2), PXF_L8, nullptr);
                  }).find(message));
}

TEST(Image, RawPixelsAreAddressedRowByRow)
{
    CImage image(CVector2<int>(3, 2), PXF_R8G8B8);
    const unsigned char pixel[3] = {7, 8, 9};
    // The byte offset is (x + y * width) * 3: pixel (2, 1) starts at (2 + 3) * 3 = 15 and pixel
    // (1, 0) at 3, with no padding between the rows.
    image.SetPixel(2, 1, pixel);
    image.SetPixel(1, 0, pixel);
    EXPECT_EQ((TBytes{0, 0, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9}), ImageBytes(image));
    EXPECT_EQ((TBytes{7, 8, 9}), Pixel(image, 2, 1));
}

TEST(Image, ColoursAreConvertedToAndFromTheImageFormat)
{
    // Each case writes a colour, checks the bytes in memory, then reads the colour back. For
    // PXF_A4R4G4B4, 0x12345678 keeps the high half of each channel, giving the word 0x1357, stored
    // low byte first as 0x57, 0x13.
    const struct
    {
        TPixelFormat Format;
        CColor Set;
        // Grey is a weighted sum, not a mean: red 50, green 50, blue 100 gives 0x37 = 55 where the
        // mean would be 66, and pure blue gives 28.
        TBytes Stored;
        // Narrow channels are widened by shifting, without filling the low bits: five set bits
        // read as 0xF8 and a set alpha bit as 0x80. Formats without alpha read as opaque.
        CColor Read;
    } cases[] = {
        {PXF_L8, CColor(0xFFFFFFFF), {255}, CColor(0xFFFFFFFF)},
        {PXF_L8, CColor(0x80323264), {0x37}, CColor(0xFF373737)},
        {PXF_A8L8, CColor(0x7F0000FF), {28, 0x7F}, CColor(0x7F1C1C1C)},
        {PXF_A1R5G5B5, CColor(0xFFFFFFFF), {0xFF, 0xFF}, CColor(0x80F8F8F8)},
        {PXF_A4R4G4B4, CColor(0x12345678), {0x57, 0x13}, CColor(0x10305070)},
        {PXF_R8G8B8, CColor(0x12345678), {0x78, 0x56, 0x34}, CColor(0xFF345678)},
        {PXF_A8R8G8B8, CColor(0x12345678), {0x78, 0x56, 0x34, 0x12}, CColor(0x12345678)},
    };
    for (const auto& c : cases)
    {
        CImage image(CVector2<int>(2, 2), c.Format);
        image.SetPixel(1, 1, c.Set);
        EXPECT_EQ(c.Stored, Pixel(image, 1, 1)) << FormatToString(c.Format);
        EXPECT_EQ(c.Read.ToARGB(), image.GetPixel(1, 1).ToARGB()) << FormatToString(c.Format);
    }
}

TEST(Image, FillSetsEveryPixel)
{
    // Some counts are powers of two and others are not, so a fill that copies in blocks must also
    // get its remainder right.
    for (int count : {1, 2, 3, 7, 64, 1000})
    {
        CImage grey(CVector2<int>(count, 1), PXF_L8);
        grey.Fill(CColor(0xFFFFFFFF));
        EXPECT_EQ(TBytes(count, 255), ImageBytes(grey)) << count;
        EXPECT_EQ(0xFFFFFFFFu, grey.GetPixel(count - 1, 0).ToARGB());

        // One pixel per row, so the check walks down the rows, while the grey image above is a
        // single row.
        CImage colour(CVector2<int>(1, count), PXF_R8G8B8);
        colour.Fill(CColor(0xFF102030));
        for (int y = 0; y < count; ++y)
            ASSERT_EQ((TBytes{0x30, 0x20, 0x10}), Pixel(colour, 0, y)) << count;
    }
    CImage empty(CVector2<int>(0, 0));
    empty.Fill(CColor(0xFFFFFFFF));
    EXPECT_EQ(nullptr, empty.GetData());
}

TEST(Image, ColourAccessOnCompressedImagesIsUnsupported)
{
    for (TPixelFormat format : {PXF_DXTC1, PXF_DXTC3, PXF_DXTC5})
    {
        CImage image(CVector2<int>(4, 4), format);
        EXPECT_THROW(image.SetPixel(0, 0, CColor(0xFFFFFFFF)), CUnsupported);
        EXPECT_THROW(image.GetPixel(0, 0), CUnsupported);
        EXPECT_THROW(image.Fill(CColor(0xFFFFFFFF)), CUnsupported);
        // The exceptions must come before the first write, so the block still holds the zeros of
        // construction.
        EXPECT_EQ(TBytes(16 * GetBytesPerPixel(format), 0), ImageBytes(image)) << "nothing was written";
    }
}

TEST(Image, FlipExchangesRowsAndMirrorExchangesColumns)
{
    for (int count = 1; count <= 5; ++count)
    {
        // There are count + 1 rows and count columns, so each size pairs an odd side with an even
        // one. Row y must come from row count - y: with count 2, rows 0 and 2 change places and
        // row 1 stays.
        const CImage original = PatternImage(CVector2<int>(count, count + 1), PXF_A8L8);
        CImage flipped = original;
        flipped.Flip();
        CImage mirrored = original;
        mirrored.Mirror();
        for (int y = 0; y <= count; ++y)
        {
            for (int x = 0; x < count; ++x)
            {
                ASSERT_EQ(Pixel(original, x, count - y), Pixel(flipped, x, y)) << count << ": " << x << "," << y;
                ASSERT_EQ(Pixel(original, count - 1 - x, y), Pixel(mirrored, x, y)) << count << ": " << x << "," << y;
            }
        }
    }
}

TEST(Image, SubImageCopiesTheRectangleRows)
{
    const CImage source = PatternImage(CVector2<int>(10, 10), PXF_R8G8B8);
    // The arguments are left, top, width and height. The rectangles that end at column or row 10
    // touch the edge, which still counts as inside.
    for (const CRectangle& rect : {CRectangle(1, 2, 3, 2), CRectangle(0, 0, 10, 1), CRectangle(9, 0, 1, 10),
                                   CRectangle(0, 0, 10, 10), CRectangle(4, 6, 6, 4)})
    {
        const CImage part = source.SubImage(rect);
        ASSERT_EQ(rect.Size(), part.GetSize());
        EXPECT_EQ(PXF_R8G8B8, part.GetFormat());
        for (int y = 0; y < rect.Height(); ++y)
            for (int x = 0; x < rect.Width(); ++x)
                ASSERT_EQ(Pixel(source, rect.Left() + x, rect.Top() + y), Pixel(part, x, y)) << rect;
    }
    // A rectangle of zero width inside the image is accepted and gives an image without data.
    EXPECT_EQ(nullptr, source.SubImage(CRectangle(3, 3, 0, 2)).GetData());
}

TEST(Image, SubImageOfARectangleNotInsideIsRefused)
{
    const CImage source = PatternImage(CVector2<int>(10, 10));
    const std::string outside =
        "Unsatisfied condition\n\nCRectangle(0, 0, m_Size.x, m_Size.y).Intersects(Rect) == INT_IN\nOrnaImage (";
    // A rectangle that covers the whole image and reaches beyond it passes the intersection
    // condition and is stopped by this second one: (-1, -1, 12, 12) spans -1 to 11 on both axes.
    const std::string enclosing = "Unsatisfied condition\n\nRect.Left() >= 0 && Rect.Top() >= 0 && Rect.Right() <= "
                                  "m_Size.x && Rect.Bottom() <= m_Size.y\nOrnaImage (";
    const struct
    {
        CRectangle Rect;
        // A reference to one of the two strings above, which must therefore outlive the table.
        const std::string& Message;
    } cases[] = {
        {CRectangle(8, 8, 4, 4), outside},       {CRectangle(-1, 0, 4, 4), outside},
        {CRectangle(20, 20, 2, 2), outside},     {CRectangle(5, 5, -3, -3), outside},
        {CRectangle(-1, -1, 12, 12), enclosing}, {CRectangle(0, 0, 10, 11), enclosing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0u, Tests::FailureMessage<CAssertException>([&] { source.SubImage(c.Rect); }).find(c.Message))
            << c.Rect;
}

TEST(Image, CopyOfTheSameSizeAndFormatTakesTheBytes)
{
    const CImage source = PatternImage(CVector2<int>(5, 3), PXF_A8R8G8B8, 1);
    CImage copy(CVector2<int>(5, 3));
    copy.CopyImage(source);
    EXPECT_EQ(ImageBytes(source), ImageBytes(copy));
}

TEST(Image, CopyBetweenFormatsConvertsEveryPixelAsConvertPixelDoes)
{
    for (TPixelFormat from : UNCOMPRESSED)
    {
        // With a width of 17, a conversion that works on groups of 4 or 8 pixels has one pixel
        // left over in each row.
        const CImage source = PatternImage(CVector2<int>(17, 9), from, from);
        for (TPixelFormat to : UNCOMPRESSED)
        {
            CImage copy(CVector2<int>(17, 9), to);
            copy.CopyImage(source);
            for (int y = 0; y < 9; ++y)
            {
                for (int x = 0; x < 17; ++x)
                {
                    TBytes expected(GetBytesPerPixel(to));
                    // The single-pixel conversion is the reference, so CopyImage may take any
                    // faster route as long as its bytes agree with ConvertPixel for each of the 36
                    // pairs of formats.
                    ConvertPixel(from, Pixel(source, x, y).data(), to, expected.data());
                    ASSERT_EQ(expected, Pixel(copy, x, y))
                        << FormatToString(from) << " -> " << FormatToString(to) << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Image, RescalingTakesTheNearestSourcePixel)
{
    const struct
    {
        CVector2<int> From;
        CVector2<int> To;
        // Column i comes from i * From.x / To.x, rounded down: 5 columns shrunk to 3 take 0, 5 / 3
        // = 1 and 10 / 3 = 3. An empty list makes the loop compute the same formula, which for 100
        // to 128 ends at 127 * 100 / 128 = 99, the last source column.
        std::vector<int> Columns; // source column of each destination column
        std::vector<int> Rows;
    } cases[] = {
        {CVector2<int>(4, 4), CVector2<int>(2, 2), {0, 2}, {0, 2}},
        {CVector2<int>(2, 2), CVector2<int>(4, 4), {0, 0, 1, 1}, {0, 0, 1, 1}},
        {CVector2<int>(3, 1), CVector2<int>(2, 3), {0, 1}, {0, 0, 0}},
        {CVector2<int>(5, 7), CVector2<int>(3, 2), {0, 1, 3}, {0, 3}},
        {CVector2<int>(1, 1), CVector2<int>(3, 2), {0, 0, 0}, {0, 0}},
        {CVector2<int>(100, 60), CVector2<int>(128, 64), {}, {}},
    };
    for (const auto& c : cases)
    {
        const CImage source = PatternImage(c.From, PXF_A8R8G8B8, 3);
        for (TPixelFormat to : {PXF_A8R8G8B8, PXF_L8, PXF_A4R4G4B4})
        {
            CImage copy(c.To, to);
            copy.CopyImage(source);
            for (int j = 0; j < c.To.y; ++j)
            {
                for (int i = 0; i < c.To.x; ++i)
                {
                    const int column = c.Columns.empty() ? i * c.From.x / c.To.x : c.Columns[i];
                    const int row = c.Rows.empty() ? j * c.From.y / c.To.y : c.Rows[j];
                    TBytes expected(GetBytesPerPixel(to));
                    // The expected value picks the source pixel first and converts it afterwards,
                    // so rescaling may not blend neighbours.
                    ConvertPixel(PXF_A8R8G8B8, Pixel(source, column, row).data(), to, expected.data());
                    ASSERT_EQ(expected, Pixel(copy, i, j))
                        << FormatToString(to) << " " << c.From.x << "x" << c.From.y << " at " << i << "," << j;
                }
            }
        }
    }
}

TEST(Image, CompressedImagesAreCopiedOnlyWithinTheirFormat)
{
    const CImage dxt3 = PatternImage(CVector2<int>(4, 4), PXF_DXTC3);

    CImage same(CVector2<int>(4, 4), PXF_DXTC3);
    same.CopyImage(dxt3);
    EXPECT_EQ(ImageBytes(dxt3), ImageBytes(same));

    // Halving takes columns 0 and 2 of rows 0 and 2. With two bytes per unit and eight per row,
    // these start at bytes 0, 4, 16 and 20; the units are moved as they are, without decoding.
    CImage half(CVector2<int>(2, 2), PXF_DXTC3);
    half.CopyImage(dxt3);
    EXPECT_EQ((TBytes{ImageBytes(dxt3)[0], ImageBytes(dxt3)[1], ImageBytes(dxt3)[4], ImageBytes(dxt3)[5],
                      ImageBytes(dxt3)[16], ImageBytes(dxt3)[17], ImageBytes(dxt3)[20], ImageBytes(dxt3)[21]}),
              ImageBytes(half))
        << "units of two bytes";

    // Both sizes hold 16 pixels, but 8 x 2 differs in shape from the source, so the refusal is
    // checked for a plain copy and for a rescaling one.
    for (const CVector2<int>& size : {CVector2<int>(4, 4), CVector2<int>(8, 2)})
    {
        CImage other(size, PXF_DXTC5);
        EXPECT_THROW(other.CopyImage(dxt3), CUnsupported);
        CImage colour(size, PXF_A8R8G8B8);
        EXPECT_THROW(colour.CopyImage(dxt3), CUnsupported);
        EXPECT_EQ(TBytes(size.x * size.y * 4, 0), ImageBytes(colour)) << "nothing was written";
        CImage compressed(size, PXF_DXTC1);
        EXPECT_THROW(compressed.CopyImage(PatternImage(CVector2<int>(4, 4))), CUnsupported);
        EXPECT_EQ(TBytes(size.x * size.y, 0), ImageBytes(compressed)) << "nothing was written";
    }
}

TEST(Image, CopyFromAnEmptyImageLeavesTheImageAsItWas)
{
    const CImage target = PatternImage(CVector2<int>(2, 2));
    // With a side of zero there is no source pixel to take. CopyImage keeps the size and format of
    // its target, unlike assignment, so the old pixels must remain.
    for (const CImage& empty :
         {CImage(CVector2<int>(0, 0)), CImage(CVector2<int>(0, 3)), CImage(CVector2<int>(3, 0), PXF_L8)})
    {
        CImage copy = target;
        copy.CopyImage(empty);
        EXPECT_EQ(ImageBytes(target), ImageBytes(copy));
    }
    // The reverse case: a target without pixels is not resized to receive the source.
    CImage nothing(CVector2<int>(0, 0));
    nothing.CopyImage(target);
    EXPECT_EQ(nullptr, nothing.GetData());
}
