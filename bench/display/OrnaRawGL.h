// The OpenGL calls the raw programs of the display benchmarks share: the buffer-object and multitexture entry
// points, which GL 1.1's headers do not declare, looked up once through GLX; buffer objects; and textures made as
// the engine's OpenGL textures are. Call them with the raw program's context current (CRawProgram::Prepare); the
// objects they make belong to that context.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

namespace Orna {

class CImage;

namespace Bench {

struct TRawEntryPoints
{
    PFNGLGENBUFFERSARBPROC GenBuffers;
    PFNGLBINDBUFFERARBPROC BindBuffer;
    PFNGLBUFFERDATAARBPROC BufferData;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture;
};

const TRawEntryPoints& RawGL();

// A buffer object of static data holding the bytes, left bound to `target`.
GLuint RawBuffer(GLenum target, const void* data, std::size_t size);

// A texture object of the image (PXF_A8R8G8B8), left bound: repeating, linear within a level, nearest level, the
// levels the driver makes.
GLuint RawTexture(const CImage& image);

} // namespace Bench
} // namespace Orna
