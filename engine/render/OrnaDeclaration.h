// Vertex declarations: how the fields of a vertex are laid out in its vertex buffers.
//
// A declaration is an array of elements (stream, usage, data type) handed to the render system, which returns
// an opaque IDeclaration. Within one stream the elements are packed in array order without gaps: an element's
// offset is the sum of the sizes of the elements of its stream before it. Colours hold the word returned by
// IRenderSystem::ConvertColor. Declarations are held through CSmartPtr (counting mode) and must not outlive
// the render system that made them.
#pragma once

#include <Orna/OrnaExport.h>

#include <cstdint>

namespace Orna {

enum TElementUsage
{
    ELT_USAGE_POSITION = 0,
    ELT_USAGE_NORMAL = 1,
    ELT_USAGE_DIFFUSE = 2, // vertex colour
    ELT_USAGE_TEXCOORD0 = 3,
    ELT_USAGE_TEXCOORD1 = 4,
    ELT_USAGE_TEXCOORD2 = 5,
    ELT_USAGE_TEXCOORD3 = 6
};

enum TElementType
{
    ELT_TYPE_FLOAT1 = 0, // 4 bytes
    ELT_TYPE_FLOAT2 = 1, // 8 bytes
    ELT_TYPE_FLOAT3 = 2, // 12 bytes
    ELT_TYPE_FLOAT4 = 3, // 16 bytes
    ELT_TYPE_COLOR = 4   // 4 unsigned bytes
};

// The size in bytes of an element of that type; 0 for an unknown type.
inline unsigned long ElementSize(TElementType type)
{
    static const unsigned long sizes[] = {4, 8, 12, 16, 4};
    return type >= ELT_TYPE_FLOAT1 && type <= ELT_TYPE_COLOR ? sizes[type] : 0;
}

struct ORNA_EXPORT TDeclarationElement
{
    std::uint32_t Stream; // vertex stream (buffer slot) 0 to 7
    TElementUsage Usage;
    TElementType DataType;
};

// A declaration as the render system made it; only the render system looks inside.
class ORNA_EXPORT IDeclaration
{
public:
    virtual ~IDeclaration() = default;
};

} // namespace Orna
