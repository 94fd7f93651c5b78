// The OpenGL extension entry points of the plug-in: one set for the library, loaded by the render system's GL
// start-up (COGLRenderSystem) and read by everything that draws. Null until then; the optional ones stay null
// where the context lacks them.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace Orna {

extern PFNGLBINDBUFFERARBPROC glBindBufferARB;
extern PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB;
extern PFNGLGENBUFFERSARBPROC glGenBuffersARB;
extern PFNGLBUFFERDATAARBPROC glBufferDataARB;
extern PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB;
extern PFNGLGETBUFFERSUBDATAARBPROC glGetBufferSubDataARB;
extern PFNGLMAPBUFFERARBPROC glMapBufferARB;
extern PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB;
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
extern PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB;
extern PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB;
// Null where the context does not offer GL_ARB_map_buffer_range.
extern PFNGLMAPBUFFERRANGEPROC glMapBufferRange;

} // namespace Orna
