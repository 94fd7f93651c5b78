#include "OrnaOGLTexture.h"
#include "OrnaOGLCheck.h"
#include "OrnaOGLExtensions.h"
#include "OrnaOGLStateCache.h"

#include <Orna/OrnaRaise.h>

#include <GL/glu.h>

namespace Orna {

namespace {

// Indexed by TPixelFormat; the transfer formats match the engine's byte layouts (blue first for colours).
const COGLTexture::TGLFormat GL_FORMATS[] = {
    {GL_LUMINANCE, GL_LUMINANCE8, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE8_ALPHA8, GL_UNSIGNED_BYTE},
    {GL_BGRA, GL_RGB5_A1, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {GL_BGRA, GL_RGBA4, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {GL_BGR, GL_RGB8, GL_UNSIGNED_BYTE},
    {GL_BGRA, GL_RGBA8, GL_UNSIGNED_BYTE},
    {GL_BGR, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0},
    {GL_BGRA, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0},
    {GL_BGRA, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0},
};

bool IsCompressed(TPixelFormat format)
{
    return format >= PXF_DXTC1 && format <= PXF_DXTC5;
}

// Bytes of a width x height rectangle in a block-compressed format: 4 x 4 blocks of 8 (DXT1) or 16 bytes.
GLsizei CompressedSize(TPixelFormat format, int width, int height)
{
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    return blocks * (format == PXF_DXTC1 ? 8 : 16);
}

} // namespace

const COGLTexture::TGLFormat& COGLTexture::GLFormat(TPixelFormat Format)
{
    return GL_FORMATS[Format];
}

COGLTexture::COGLTexture(const CVector2<int>& Size, TPixelFormat Format, bool HasMipmaps, bool AutoMipmaps,
                         unsigned int TextureId, COGLStateCache& State)
    : ITextureBase(Size, Format, HasMipmaps, AutoMipmaps), m_TextureId(TextureId), m_State(State)
{
}

COGLTexture::~COGLTexture()
{
    if (!m_TextureId)
        return;
    ORNA_GL(glDeleteTextures(1, &m_TextureId));
    m_State.TextureDeleted(m_TextureId);
}

void COGLTexture::Update(const CRectangle& Rect)
{
    ORNA_ASSERT(CRectangle(0, 0, m_Size.x, m_Size.y).Intersects(Rect) == INT_IN);
    // The rule above also lets through a rectangle that encloses the texture; nothing may be read outside it.
    ORNA_ASSERT(Rect.Left() >= 0 && Rect.Top() >= 0 && Rect.Right() <= m_Size.x && Rect.Bottom() <= m_Size.y);

    m_State.BindTexture2D(m_TextureId);
    // Rows of the memory copy are packed without padding, whatever their width.
    ORNA_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    if (IsCompressed(m_Data.GetFormat()))
    {
        UploadCompressed(Rect);
    }
    else if (m_HasMipmaps && !m_AutoMipmaps)
    {
        const TGLFormat& copy = GLFormat(m_Data.GetFormat());
        ORNA_GL(gluBuild2DMipmaps(GL_TEXTURE_2D, GLFormat(m_Format).Internal, m_Size.x, m_Size.y, copy.Transfer,
                                  copy.Type, m_Data.GetData()));
    }
    else
    {
        UploadLevelZero(Rect);
    }
    m_State.BindTexture2D(0);
}

void COGLTexture::UploadCompressed(const CRectangle& Rect)
{
    const TPixelFormat format = m_Data.GetFormat();
    CImage part;
    ORNA_GL(glCompressedTexSubImage2DARB(GL_TEXTURE_2D, 0, Rect.Left(), Rect.Top(), Rect.Width(), Rect.Height(),
                                         GLFormat(format).Internal, CompressedSize(format, Rect.Width(), Rect.Height()),
                                         TexelsOf(Rect, part)));
}

void COGLTexture::UploadLevelZero(const CRectangle& Rect)
{
    const TGLFormat& copy = GLFormat(m_Data.GetFormat());
    CImage part;
    ORNA_GL(glTexSubImage2D(GL_TEXTURE_2D, 0, Rect.Left(), Rect.Top(), Rect.Width(), Rect.Height(), copy.Transfer,
                            copy.Type, TexelsOf(Rect, part)));
}

const unsigned char* COGLTexture::TexelsOf(const CRectangle& Rect, CImage& part) const
{
    // A rectangle of the texture's size is the whole texture, sent straight from the memory copy.
    if (Rect.Width() == m_Size.x && Rect.Height() == m_Size.y)
        return m_Data.GetData();
    part = m_Data.SubImage(Rect);
    return part.GetData();
}

} // namespace Orna
