/*
 * Fetches four ARB entry points by name through GLX into one table, then makes buffer objects
 * through that table and textures through plain GL calls. RawGL fills the table on its first call,
 * and later calls return the same one. Neither maker unbinds or deletes its object, so the caller
 * keeps the returned name for as long as it needs it.
 */
#include "OrnaRawGL.h"

#include <Orna/OrnaImage.h>

#include <GL/glx.h>

namespace Orna::Bench {

namespace {

template <class TFunction>
void LoadEntryPoint(TFunction& function, const char* name)
{
    function = reinterpret_cast<TFunction>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

TRawEntryPoints LoadEntryPoints()
{
    TRawEntryPoints entryPoints = {};
    LoadEntryPoint(entryPoints.GenBuffers, "glGenBuffersARB");
    LoadEntryPoint(entryPoints.BindBuffer, "glBindBufferARB");
    LoadEntryPoint(entryPoints.BufferData, "glBufferDataARB");
    LoadEntryPoint(entryPoints.ClientActiveTexture, "glClientActiveTextureARB");
    return entryPoints;
}

} // namespace

const TRawEntryPoints& RawGL()
{
    static const TRawEntryPoints entryPoints = LoadEntryPoints();
    return entryPoints;
}

GLuint RawBuffer(GLenum target, const void* data, std::size_t size)
{
    GLuint buffer = 0;
    RawGL().GenBuffers(1, &buffer);
    RawGL().BindBuffer(target, buffer);
    RawGL().BufferData(target, static_cast<GLsizeiptrARB>(size), data, GL_STATIC_DRAW_ARB);
    return buffer;
}

GLuint RawTexture(const CImage& image)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    // Set before the upload, because the driver derives the smaller levels when level 0 is
    // specified. Without those levels the mipmapped minifying filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.GetSize().x, image.GetSize().y, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 image.GetData());
    return texture;
}

} // namespace Orna::Bench
