// ITextureBase: the engine side of a render system's texture.
//
// A texture lives in two places: in the render system, which the plug-in's derived class owns, and in main
// memory, as the editable copy m_Data that Update sends up. It is a resource, shared by name through CTexture.
// The render system creates it (IRenderSystem::CreateTexture) with its size, format and mipmap mode.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaResource.h>

namespace Orna {

// Texture creation flags, passed through to IRenderSystem::CreateTexture.
enum TTextureFlags
{
    TEX_NOMIPMAP = 1, // no mipmap levels
    TEX_NEAREST = 2   // samples the texel nearest to each point instead of blending the four around it
};

class ORNA_EXPORT ITextureBase : public IResource
{
public:
    ~ITextureBase() override;

    // Sends the texels of `Rect` (in m_Data) to the render system's texture; `Rect` lies inside the texture.
    virtual void Update(const CRectangle& Rect) = 0;

protected:
    // m_Data becomes a blank image of that size and format.
    ITextureBase(const CVector2<int>& Size, TPixelFormat Format, bool HasMipmaps, bool AutoMipmaps);

    TPixelFormat m_Format;
    CVector2<int> m_Size;
    // The texels in m_Format; PXF_A8R8G8B8 for a compressed texture, which the render system compresses.
    CImage m_Data;
    bool m_HasMipmaps;
    bool m_AutoMipmaps; // the render system regenerates the levels below 0 when level 0 changes

private:
    friend class CTexture;
};

} // namespace Orna
