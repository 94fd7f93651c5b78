// CImage: a picture in memory, as width x height tightly packed pixels of one format.
//
// Row 0 is the top row of the picture (as loaded from files); pixel (x, y) starts at byte
// (x + y * width) * GetBytesPerPixel(format). It is a value type: copies own their pixels. Images are made by the
// image loader, kept as the editable copy of textures, handed over as model skins and built by the font manager.
// The pixel accessors do not check their coordinates: x must lie in [0, width) and y in [0, height).
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaPixelBytes.h>
#include <Orna/OrnaPixelUtils.h>
#include <Orna/OrnaRectangle.h>
#include <Orna/OrnaVector2.h>

#include <cstddef>

namespace Orna {

class ORNA_EXPORT CImage
{
public:
    // All bytes 0. A negative side raises the assertion failure.
    CImage(const CVector2<int>& Size = CVector2<int>(1, 1), TPixelFormat Format = PXF_A8R8G8B8);

    // Copies width x height x bytes-per-pixel bytes from `Pixels`, which must hold that many.
    CImage(const CVector2<int>& Size, TPixelFormat Format, const unsigned char* Pixels);

    // Takes over `Pixels`, which must hold exactly width x height x bytes-per-pixel bytes (assertion failure
    // otherwise): the image owns them from then on and copies none of them, and `Pixels` is left empty. For a
    // maker of pictures that writes them in place, such as the image loader's decoders.
    CImage(const CVector2<int>& Size, TPixelFormat Format, TPixelBytes&& Pixels);

    CImage(const CImage& Other);
    CImage& operator=(const CImage& Other);
    CImage(CImage&& Other) = default;
    CImage& operator=(CImage&& Other) = default;

    const CVector2<int>& GetSize() const;
    TPixelFormat GetFormat() const;

    // The first pixel, or null for an image without pixels.
    const unsigned char* GetData() const;

    // The raw bytes of a pixel, GetBytesPerPixel(GetFormat()) of them.
    void GetPixel(int x, int y, unsigned char* Pixel) const;
    void SetPixel(int x, int y, const unsigned char* Pixel);

    // A pixel as a colour, converted from or to the image's format; CUnsupported for a compressed format.
    CColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const CColor& Color);

    // Sets every pixel to the colour; CUnsupported for a compressed format.
    void Fill(const CColor& Color);

    // Upside down.
    void Flip();

    // Left to right.
    void Mirror();

    // A copy of the rectangle, in the same format; the rectangle must lie inside the image (assertion failure).
    CImage SubImage(const CRectangle& Rect) const;

    // Fills this image from `Src`, keeping its own size and format: pixels are converted between formats and
    // rescaled by nearest neighbour between sizes. CUnsupported, with nothing written, when a conversion
    // involves a compressed format (copies within one compressed format take the bytes as they are). An empty
    // `Src` leaves this image unchanged.
    void CopyImage(const CImage& Src);

private:
    static std::size_t ByteCount(const CVector2<int>& Size, TPixelFormat Format);

    std::size_t BytesPerPixel() const;
    std::size_t RowBytes() const;
    std::size_t Offset(int x, int y) const;
    void CopyPixelsOf(const CImage& Other);
    void ConvertFrom(const CImage& Src);
    void RescaleFrom(const CImage& Src);

    CVector2<int> m_Size;
    TPixelFormat m_Format;
    TPixelBytes m_Pixels;
};

} // namespace Orna
