// COGLDeclaration: a vertex declaration as the OpenGL render system uses it, one list of elements per stream.
//
// Built by CreateDeclaration from the engine's element array; SetVB reads the list of the stream it binds and
// turns each element into a vertex-array pointer at the element's byte offset. Streams 0 to 7.
#pragma once

#include <Orna/OrnaDeclaration.h>

#include <array>
#include <vector>

namespace Orna {

class COGLDeclaration : public IDeclaration
{
public:
    static const unsigned int STREAM_COUNT = 8;

    struct TElement
    {
        TElementUsage Usage;
        TElementType DataType;
        unsigned long Offset; // bytes from the start of the vertex
    };

    // Packs the elements of each stream in array order: an element's offset is the sum of the sizes of the
    // elements of its stream before it. Every stream must be below STREAM_COUNT.
    COGLDeclaration(const TDeclarationElement* elements, unsigned long count);

    // The elements of `stream`, in declaration order; none for a stream outside 0 to 7.
    const std::vector<TElement>& GetStream(unsigned int stream) const;

private:
    std::array<std::vector<TElement>, STREAM_COUNT> m_Elements;
};

} // namespace Orna
