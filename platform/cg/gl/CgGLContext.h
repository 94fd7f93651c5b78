// The OpenGL context current on the calling thread, as the graphics layer tells contexts apart: whichever of GLX
// and EGL made it current. The layer follows contexts by this identity and asks nothing else of either interface
// but the addresses of entry points.
#pragma once

namespace Orna::Cg {

using TGLContext = const void*;

// Null when no context is current.
TGLContext CurrentGLContext();
// The address of an OpenGL entry point through the interface of the current context (GLX when none is current);
// null when the library has none.
void* GLProcAddress(const char* name);

} // namespace Orna::Cg
