// CTexture: the handle applications use for a texture.
//
// Handles share one ITextureBase through the resource mechanism, so two requests for the same file or name give
// the same texture. Creating a texture adapts the request to the active render system: a compressed format it
// cannot take falls back to PXF_A8R8G8B8, and sides that are not powers of two are stretched to the next powers
// of two when it needs that; both are logged as warnings. Every Create call first lets go of the handle's
// texture, so a failing call leaves the handle empty. Accessors other than GetTexture and the comparisons need a
// texture (the smart pointer's assertion otherwise).
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaTextureBase.h>

#include <string>

namespace Orna {

class ORNA_EXPORT CTexture
{
public:
    CTexture() = default;

    // A blank texture of that size and format, registered under Name (unless it is empty).
    void Create(const CVector2<int>& Size, TPixelFormat Format, unsigned long Flags, const std::string& Name);
    // The texture of an image file, found through the media manager; its name is the file name.
    void CreateFromFile(const std::string& Filename, TPixelFormat Format, unsigned long Flags);
    // The texture of an image; an empty Name makes an unnamed texture that is never shared. A texture already
    // registered under Name is shared as it is, whatever the image.
    void CreateFromImage(const CImage& Image, TPixelFormat Format, unsigned long Flags, const std::string& Name);

    // Sends the texels of Rect from the memory copy to the render system; a width of -1 means the whole texture.
    void Update(const CRectangle& Rect = CRectangle(-1, -1, -1, -1));
    // Writes the memory copy through the media manager, in the format of the file's extension.
    void SaveToFile(const std::string& Filename) const;

    // The memory copy, for editing; Update afterwards.
    CImage& GetPixels();
    const CVector2<int>& GetSize() const;
    TPixelFormat GetFormat() const;
    const std::string& GetName() const;
    // The texture object for IRenderSystem::SetTexture; null for an empty handle.
    const ITextureBase* GetTexture() const;

    bool operator==(const CTexture& texture) const;
    bool operator!=(const CTexture& texture) const;

private:
    void Load(const CImage& Image, TPixelFormat Format, unsigned long Flags, const std::string& Name);

    CSmartPtr<ITextureBase, CResourcePolicy> m_Texture;
};

} // namespace Orna
