/*
 * Keeps a picture as one block of bytes and does everything to it by copying, swapping or
 * converting ranges of that block. Offset turns coordinates into a byte position for the pixel,
 * row and rectangle operations, so the block's length must always match the size and format; the
 * constructors and CopyPixelsOf keep it so. Single pixels go through ConvertPixel, while CopyImage
 * picks a plain copy, a conversion or a rescale, the last two working on runs of pixels.
 */
#include <Orna/OrnaImage.h>
#include <Orna/OrnaRaise.h>

#include "internal/OrnaPixelRuns.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Orna {

namespace {

// The source index that destination index `i` samples; never past the last source index, which float rounding
// could otherwise reach on very large images.
std::size_t NearestSource(int i, float ratio, int sourceCount)
{
    // The cast drops the fraction: from 4 source pixels to 8, the ratio is 0.5 and index 5 samples
    // source pixel 2.
    return static_cast<std::size_t>(std::min(static_cast<int>(i * ratio), sourceCount - 1));
}

} // namespace

CImage::CImage(const CVector2<int>& Size, TPixelFormat Format)
    : m_Size(Size), m_Format(Format), m_Pixels(ByteCount(Size, Format), 0)
{
}

// The bytes are left uninitialised until the copy fills them.
CImage::CImage(const CVector2<int>& Size, TPixelFormat Format, const unsigned char* Pixels)
    : m_Size(Size), m_Format(Format), m_Pixels(ByteCount(Size, Format))
{
    // An image without pixels returns before the assertion, so it may be given a null `Pixels`.
    if (m_Pixels.empty())
        return;
    ORNA_ASSERT(Pixels != NULL);
    std::memcpy(m_Pixels.data(), Pixels, m_Pixels.size());
}

CImage::CImage(const CVector2<int>& Size, TPixelFormat Format, TPixelBytes&& Pixels)
    : m_Size(Size), m_Format(Format), m_Pixels(std::move(Pixels))
{
    // The check reads the member because the parameter has already been moved from.
    ORNA_ASSERT(m_Pixels.size() == ByteCount(Size, Format));
}

CImage::CImage(const CImage& Other) : m_Size(Other.m_Size), m_Format(Other.m_Format)
{
    CopyPixelsOf(Other);
}

CImage& CImage::operator=(const CImage& Other)
{
    // Assigning an image to itself must skip the copy, since memcpy may not be given overlapping
    // ranges.
    if (this != &Other)
    {
        m_Size = Other.m_Size;
        m_Format = Other.m_Format;
        CopyPixelsOf(Other);
    }
    return *this;
}

const CVector2<int>& CImage::GetSize() const
{
    return m_Size;
}

TPixelFormat CImage::GetFormat() const
{
    return m_Format;
}

const unsigned char* CImage::GetData() const
{
    // An empty vector's data() need not be null, so the empty case is answered separately.
    return m_Pixels.empty() ? nullptr : m_Pixels.data();
}

void CImage::GetPixel(int x, int y, unsigned char* Pixel) const
{
    std::memcpy(Pixel, m_Pixels.data() + Offset(x, y), BytesPerPixel());
}

void CImage::SetPixel(int x, int y, const unsigned char* Pixel)
{
    std::memcpy(m_Pixels.data() + Offset(x, y), Pixel, BytesPerPixel());
}

CColor CImage::GetPixel(int x, int y) const
{
    // The zeros are what remains, as transparent black, if the format is outside the enumeration,
    // because ConvertPixel then writes nothing.
    unsigned char bgra[4] = {0, 0, 0, 0};
    ConvertPixel(m_Format, m_Pixels.data() + Offset(x, y), PXF_A8R8G8B8, bgra);
    return CColor::FromBytes(bgra);
}

void CImage::SetPixel(int x, int y, const CColor& Color)
{
    unsigned char bgra[4];
    Color.ToBytes(bgra);
    ConvertPixel(PXF_A8R8G8B8, bgra, m_Format, m_Pixels.data() + Offset(x, y));
}

void CImage::Fill(const CColor& Color)
{
    if (m_Pixels.empty())
        return;
    // Converts the colour once, into the first pixel; a compressed format raises here, before any
    // byte has changed.
    SetPixel(0, 0, Color);
    // Doubling the filled part copies whole pixels each time, since it always holds a power of two of them.
    const std::size_t size = m_Pixels.size();
    // Five 4-byte pixels fill as 4, 8, 16, then 20 bytes: the last step copies only the 4 that are
    // left. A step never copies more than is already filled, so source and destination do not
    // overlap.
    for (std::size_t filled = BytesPerPixel(); filled < size; filled *= 2)
        std::memcpy(m_Pixels.data() + filled, m_Pixels.data(), std::min(filled, size - filled));
}

void CImage::Flip()
{
    const std::size_t row = RowBytes();
    // Half the height, rounded down: with 5 rows, 0 swaps with 4 and 1 with 3, and the middle row
    // stays. Going on to the full height would swap every pair back.
    for (int i = 0; i < m_Size.y / 2; ++i)
    {
        TPixelBytes::iterator top = m_Pixels.begin() + Offset(0, i);
        std::swap_ranges(top, top + row, m_Pixels.begin() + Offset(0, m_Size.y - 1 - i));
    }
}

void CImage::Mirror()
{
    const std::size_t unit = BytesPerPixel();
    for (int y = 0; y < m_Size.y; ++y)
    {
        // Whole pixels are swapped, not single bytes, so the channel order inside each pixel
        // survives; the middle column of an odd width stays.
        for (int i = 0; i < m_Size.x / 2; ++i)
        {
            TPixelBytes::iterator left = m_Pixels.begin() + Offset(i, y);
            std::swap_ranges(left, left + unit, m_Pixels.begin() + Offset(m_Size.x - 1 - i, y));
        }
    }
}

CImage CImage::SubImage(const CRectangle& Rect) const
{
    ORNA_ASSERT(CRectangle(0, 0, m_Size.x, m_Size.y).Intersects(Rect) == INT_IN);
    // The test above also holds for a rectangle that encloses the image.
    ORNA_ASSERT(Rect.Left() >= 0 && Rect.Top() >= 0 && Rect.Right() <= m_Size.x && Rect.Bottom() <= m_Size.y);

    CImage part(Rect.Size(), m_Format);
    if (part.m_Pixels.empty())
        return part;
    // Each row is copied on its own because the two images differ in stride: the source advances
    // by its full width, the part by the rectangle's.
    const std::size_t row = part.RowBytes();
    for (int y = Rect.Top(); y < Rect.Bottom(); ++y)
        std::memcpy(part.m_Pixels.data() + part.Offset(0, y - Rect.Top()), m_Pixels.data() + Offset(Rect.Left(), y),
                    row);
    return part;
}

void CImage::CopyImage(const CImage& Src)
{
    // Size is compared first because RescaleFrom also converts the format, while ConvertFrom
    // relies on both images having the same number of pixels.
    if (Src.m_Size != m_Size)
        RescaleFrom(Src);
    else if (Src.m_Format != m_Format)
        ConvertFrom(Src);
    else
        CopyPixelsOf(Src);
}

std::size_t CImage::ByteCount(const CVector2<int>& Size, TPixelFormat Format)
{
    ORNA_ASSERT(Size.x >= 0 && Size.y >= 0);
    // The sides are widened before multiplying: 50000 x 50000 pixels would already overflow a
    // 32-bit int.
    return static_cast<std::size_t>(Size.x) * static_cast<std::size_t>(Size.y) * GetBytesPerPixel(Format);
}

std::size_t CImage::BytesPerPixel() const
{
    return GetBytesPerPixel(m_Format);
}

std::size_t CImage::RowBytes() const
{
    return static_cast<std::size_t>(m_Size.x) * BytesPerPixel();
}

std::size_t CImage::Offset(int x, int y) const
{
    // In an image 10 pixels wide with 4 bytes each, pixel (3, 2) starts at (3 + 2 * 10) * 4 = 92.
    return (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Size.x)) *
           BytesPerPixel();
}

// With memcpy: a copy of the vector would go byte by byte, as TPixelBytes says; a block of another size is
// replaced rather than resized, which would copy the bytes it held first.
void CImage::CopyPixelsOf(const CImage& Other)
{
    // A block that already has the right length is reused, without a new allocation.
    if (m_Pixels.size() != Other.m_Pixels.size())
        m_Pixels = TPixelBytes(Other.m_Pixels.size());
    if (!m_Pixels.empty())
        std::memcpy(m_Pixels.data(), Other.m_Pixels.data(), m_Pixels.size());
}

void CImage::ConvertFrom(const CImage& Src)
{
    const PixelRuns::TRuns* runs = PixelRuns::FindRuns(Src.m_Format, m_Format);
    if (runs)
        runs->Convert(Src.m_Pixels.data(), m_Pixels.data(),
                      static_cast<std::size_t>(m_Size.x) * static_cast<std::size_t>(m_Size.y));
}

void CImage::RescaleFrom(const CImage& Src)
{
    const PixelRuns::TRuns* runs = PixelRuns::FindRuns(Src.m_Format, m_Format);
    // An empty side must stop here: a destination side of 0 would be a divisor below, and a source
    // side of 0 would make NearestSource turn -1 into a huge index.
    if (!runs || Src.m_Pixels.empty() || m_Pixels.empty())
        return;

    const float ratioX = static_cast<float>(Src.m_Size.x) / m_Size.x;
    const float ratioY = static_cast<float>(Src.m_Size.y) / m_Size.y;
    // Byte offsets of the sampled pixels within a source row, worked out once because they are the
    // same for every destination row.
    std::vector<std::size_t> columns(static_cast<std::size_t>(m_Size.x));
    for (int i = 0; i < m_Size.x; ++i)
        columns[i] = NearestSource(i, ratioX, Src.m_Size.x) * Src.BytesPerPixel();

    for (int j = 0; j < m_Size.y; ++j)
    {
        // Going from 4 rows to 2, the ratio is 2 and source rows 0 and 2 are taken; rows between
        // them are skipped, not blended.
        const std::size_t row = NearestSource(j, ratioY, Src.m_Size.y);
        runs->Gather(Src.m_Pixels.data() + row * Src.RowBytes(), columns.data(), m_Pixels.data() + Offset(0, j),
                     columns.size());
    }
}

} // namespace Orna
