// The GLSL helper functions that stand in for what GLSL 1.20 lacks, each required into a CHelpers under a key of its
// own so that a program gets only the ones it uses. Helpers of vectors work component by component on their scalar
// version; all are overloaded by type, so one name serves every size.
#pragma once

#include <string>
#include <vector>

namespace Orna::Cg {

class CHelpers;
class CType;

// t_fmod for float and vec2 to vec4: x - y * trunc(x / y), whose sign is the sign of x.
void RequireFmod(CHelpers& helpers);
// t_lit(n, h, m): (1, max(n, 0), n > 0 ? max(h, 0)^m : 0, 1).
void RequireLit(CHelpers& helpers);
// t_dst(a, b): (1, a.y * b.y, a.z, b.w), the distance vector from (d * d) in a and (1 / d) in b.
void RequireDst(CHelpers& helpers);
// t_<name> on floats of `size` components whose result is `body`, an expression of x (and y when `arity` is 2).
void RequireFloatFunction(CHelpers& helpers, const std::string& name, const std::string& body, int arity, int size);
// t_<name> of a float (a bvec of `size` for vectors) whose result is `body`, a bool expression of the float x.
void RequirePredicate(CHelpers& helpers, const std::string& name, const std::string& body, int size);
// void t_sincos(x, out s, out c), t_modf(x, out whole), t_frexp(x, out exponent) on floats of `size`.
void RequireSincos(CHelpers& helpers, int size);
void RequireModf(CHelpers& helpers, int size);
void RequireFrexp(CHelpers& helpers, int size);
// float t_determinant(matN).
void RequireDeterminant(CHelpers& helpers, int size);
// void t_clip(x): discards the fragment when a component of x is negative.
void RequireClip(CHelpers& helpers, int size);
// t_select(bvecN condition, a, b): a where the condition holds, b elsewhere; `type` is the type of a and b.
void RequireSelect(CHelpers& helpers, const CType& type);
// int t_bitand, t_bitor, t_bitxor, t_shl, t_shr (and their ivec overloads for `size` > 1): the operators on 32-bit
// two's complement integers, built on integer arithmetic. `name` is one of those five.
void RequireBitwise(CHelpers& helpers, const std::string& name, int size);
// The helper that reads the matrix elements (row, column) of `matrix` into a vector, and its name.
std::string RequireMatrixElements(CHelpers& helpers, const CType& matrix,
                                  const std::vector<std::pair<int, int>>& elements);

} // namespace Orna::Cg
