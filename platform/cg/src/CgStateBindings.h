// The state bindings of uniforms ("uniform float4x4 mvp : state.matrix.mvp"): each names a value of the fixed
// pipeline's current state, which the program reads from GLSL's built-in uniforms instead of from the application.
//
// Matrices keep Cg's meaning: state.matrix.mvp is the matrix that mul(mvp, position) applies to a column vector,
// whatever GLSL's own layout; .transpose, .inverse and .invtrans modify it, .row[n] is one of its rows.
#pragma once

#include "CgType.h"

#include <string>
#include <vector>

namespace Orna::Cg {

struct TStateBinding
{
    std::string Glsl;
    CType Type;
};

// Whether a semantic is the path of a state ("state.").
bool IsStatePath(const std::string& semantic);

// The binding `path` names ("state.matrix.modelview[0].invtrans", "state.light[1].diffuse", written without
// spaces); false for a state the profiles do not have.
bool FindStateBinding(const std::string& path, TStateBinding& binding);

// The state path of the first `count` parts of a glstate expression (parts after "glstate": members, and indices
// written "[n]"): glstate.matrix.inverse.modelview[0] is state.matrix.modelview[0].inverse, the other paths are
// those of the semantics with "state" for "glstate".
std::string GlStatePath(const std::vector<std::string>& parts, size_t count);

} // namespace Orna::Cg
