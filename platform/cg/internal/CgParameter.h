// TParameter: a uniform parameter of a compiled program, with the value the program keeps for it.
//
// Shared by the core library (which compiles and owns programs) and the graphics layer (which uploads the values).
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
        SAMPLER
    };

    std::string Name;     // as in the Cg source
    std::string GlslName; // the uniform's name in the GLSL text
    TKind Kind = FLOAT;
    int Rows = 1;         // matrix rows, 1 otherwise
    int Columns = 1;      // vector components or matrix columns, 1 for a scalar or a sampler
    int TextureUnit = -1; // samplers: the texture unit they read
    // Rows * Columns values, row after row; all 0 until set.
    std::vector<float> Values;
    CGparameter Handle = nullptr;
};

} // namespace Orna::Cg

#pragma GCC visibility pop
