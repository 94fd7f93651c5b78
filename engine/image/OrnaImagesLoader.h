// CImagesLoader: reads and writes image files through the DevIL library.
//
// The engine's image loader; the root registers one for "bmp, dds, jpg, pcx, png, pnm, raw, sgi, tga, tif" and
// the media manager owns it. Whatever a file holds (palette, grey, 16-bit or float channels, DXT-compressed
// data), a loaded image is PXF_A8R8G8B8 with the top row first. DevIL has one global state, which the loader
// sets up when it is built and shuts down when it is deleted: the engine keeps a single instance.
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

    // A new image that the caller deletes; CLoadingFailed when the file cannot be read or decoded.
    CImage* LoadFromFile(const std::string& Filename) override;

    // Writes the image in the format of the file name's extension, replacing an existing file. CUnsupported
    // for a compressed image, CLoadingFailed when DevIL cannot write it.
    void SaveToFile(const CImage* Object, const std::string& Filename) override;
};

} // namespace Orna
