// CImagesLoader: reads and writes image files.
//
// The engine's image loader; the root registers one for "bmp, dds, jpg, pcx, png, pnm, raw, sgi, tga, tif" and
// the media manager owns it. Whatever a file holds (palette, grey, 16-bit or float channels, DXT-compressed
// data), a loaded image is PXF_A8R8G8B8 with the top row first.
//
// BMP, DDS, PCX, PNM, raw, SGI and TGA files are decoded by the engine itself; PNG, JPEG, TIFF and the other
// formats DevIL knows by extension are decoded by DevIL in a child process, which is ended after 10 seconds. No
// file is trusted: a picture of more than 32768 pixels a side or 8192 x 8192 pixels (256 MiB) is refused, and so
// is every file whose sizes, offsets, palette indices or runs do not fit what it holds. Saving goes through DevIL,
// in a child process too.
// DevIL has one global state, which the loader sets up when it is built and shuts down when it is deleted: the
// engine keeps a single instance.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaLoader.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CImagesLoader : public ILoader<CImage>
{
public:
    CImagesLoader();
    ~CImagesLoader() override;

    // A new image that the caller deletes; CLoadingFailed ("DevIL error : call to ilLoadImage failed") when the
    // file cannot be read or decoded, after a log entry that says why.
    CImage* LoadFromFile(const std::string& Filename) override;

    // Writes the image in the format of the file name's extension, replacing an existing file. CUnsupported
    // for a compressed image, CLoadingFailed when DevIL cannot write it; a failed save leaves an existing file
    // as it was.
    void SaveToFile(const CImage* Object, const std::string& Filename) override;
};

} // namespace Orna
