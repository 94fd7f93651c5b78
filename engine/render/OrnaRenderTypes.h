// The enumerations of the render system interface.
//
// Their numeric values are part of the plug-in contract: render systems map them to their API through tables
// indexed by these values.
#pragma once

namespace Orna {

enum TShaderType
{
    SHADER_VERTEX = 0,
    SHADER_PIXEL = 1
};

// Draw calls count primitives, not vertices or indices.
enum TPrimitiveType
{
    PT_TRIANGLELIST = 0,  // 3 x count vertices
    PT_TRIANGLESTRIP = 1, // count + 2
    PT_TRIANGLEFAN = 2,   // count + 1
    PT_LINELIST = 3,      // 2 x count
    PT_LINESTRIP = 4,     // count + 1
    PT_POINTLIST = 5      // count
};

// The number of vertices or indices that `count` primitives of that type consume; 0 for an unknown type.
inline unsigned long VertexCount(TPrimitiveType type, unsigned long count)
{
    switch (type)
    {
    case PT_TRIANGLELIST:
        return 3 * count;
    case PT_TRIANGLESTRIP:
        return count + 2;
    case PT_TRIANGLEFAN:
    case PT_LINESTRIP:
        return count + 1;
    case PT_LINELIST:
        return 2 * count;
    case PT_POINTLIST:
        return count;
    }
    return 0;
}

enum TMatrixType
{
    MAT_MODELVIEW = 0,
    MAT_PROJECTION = 1,
    MAT_TEXTURE_0 = 2, // the texture matrix of texture unit 0
    MAT_TEXTURE_1 = 3,
    MAT_TEXTURE_2 = 4,
    MAT_TEXTURE_3 = 5
};

// Blend factors.
enum TBlend
{
    BLEND_SRCALPHA = 0,
    BLEND_INVSRCALPHA = 1,
    BLEND_DESTALPHA = 2,
    BLEND_INVDESTALPHA = 3,
    BLEND_SRCCOLOR = 4,
    BLEND_INVSRCCOLOR = 5,
    BLEND_DESTCOLOR = 6,
    BLEND_INVDESTCOLOR = 7,
    BLEND_ONE = 8,
    BLEND_ZERO = 9
};

// Combiner operations of a texture unit: the first three act on the colour channels, the last three on alpha.
enum TTextureOp
{
    TXO_COLOR_FIRSTARG = 0, // the result is the first argument
    TXO_COLOR_ADD = 1,
    TXO_COLOR_MODULATE = 2,
    TXO_ALPHA_FIRSTARG = 3,
    TXO_ALPHA_ADD = 4,
    TXO_ALPHA_MODULATE = 5
};

// Combiner arguments.
enum TTextureArg
{
    TXA_DIFFUSE = 0, // the interpolated vertex colour
    TXA_TEXTURE = 1, // the unit's texture
    TXA_CURRENT = 2, // the result of the previous unit
    TXA_CONSTANT = 3 // the constant colour passed with the call
};

enum TRenderParameter
{
    RENDER_ZWRITE = 0,         // writes to the depth buffer
    RENDER_ALPHABLEND = 1,     // blending
    RENDER_BACKFACECULLING = 2 // drops triangles clockwise on screen; counter-clockwise ones are front faces
};

} // namespace Orna
