// COGLTexture: a texture of the OpenGL render system, owning one GL texture name.
//
// The render system creates it (COGLRenderSystem::CreateTexture) with storage for level 0, and for every mipmap
// level the driver does not generate itself, but no texels; CTexture then fills the memory copy and calls Update,
// which sends a rectangle of it to GL and builds or regenerates the mipmap levels. It binds itself through the render
// system's state cache, which must outlive it. Textures are created, updated and deleted while the render system's
// context is current.
#pragma once

#include <Orna/OrnaTextureBase.h>

namespace Orna {

class COGLStateCache;

class COGLTexture : public ITextureBase
{
public:
    COGLTexture(const CVector2<int>& Size, TPixelFormat Format, bool HasMipmaps, bool AutoMipmaps,
                unsigned int TextureId, COGLStateCache& State);
    // Deletes the GL texture.
    ~COGLTexture() override;

    // Rect must lie inside the texture (assertion failure otherwise). A texture with mipmap levels the driver
    // does not regenerate is rebuilt whole, every level, from the whole memory copy.
    void Update(const CRectangle& Rect) override;

    unsigned int GetTextureId() const { return m_TextureId; }

    // How a pixel format is handed to GL: pixel transfer format, internal format and transfer type.
    struct TGLFormat
    {
        unsigned int Transfer;
        int Internal;
        unsigned int Type;
    };
    static const TGLFormat& GLFormat(TPixelFormat Format);

private:
    void UploadCompressed(const CRectangle& Rect);
    void UploadLevelZero(const CRectangle& Rect);
    // The texels of Rect: the memory copy itself for the whole texture, else a copy of the rectangle in `part`.
    const unsigned char* TexelsOf(const CRectangle& Rect, CImage& part) const;

    unsigned int m_TextureId;
    COGLStateCache& m_State;
};

} // namespace Orna
