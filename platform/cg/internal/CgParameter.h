// TParameter: a uniform parameter of a compiled program, with the value the program keeps for it.
//
// Shared by the core library (which compiles and owns programs) and the graphics layer (which uploads the values).
// A uniform array or struct is a parameter of its own, followed by the parameters of its elements or members,
// named as the Cg source reaches them ("weights[2]", "light.position", "lights[1].color"); only those that hold
// values (scalars, vectors, matrices and samplers) are uploaded.
#pragma once

#include <OrnaCg/Cg.h>

#include <string>
#include <vector>

// Shared by the layer's two libraries: the core library exports it to its graphics layer.
#pragma GCC visibility push(default)

namespace Orna::Cg {

struct TParameter
{
    enum TKind
    {
        FLOAT,
        INT,
        BOOL,
        MATRIX,
        SAMPLER,
        ARRAY,
        STRUCT
    };

    std::string Name;     // as in the Cg source
    std::string GlslName; // the uniform's name in the GLSL text
    TKind Kind = FLOAT;
    int Rows = 1;         // matrix rows, 1 otherwise
    int Columns = 1;      // vector components or matrix columns, 1 for a scalar or a sampler
    int ArraySize = 0;    // arrays: their elements
    int TextureUnit = -1; // samplers: the texture unit they read
    // Rows * Columns values, row after row; the uniform's initial value (0 when it has none) until set.
    std::vector<float> Values;
    CGparameter Handle = nullptr;

    bool HoldsValues() const { return Kind != ARRAY && Kind != STRUCT; }
};

// A vertex input the program reads from a generic vertex attribute, bound to its index when the program links.
struct TAttribute
{
    std::string GlslName;
    int Index = 0;
};

} // namespace Orna::Cg

#pragma GCC visibility pop
