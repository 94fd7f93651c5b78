// SwayFrames: the sample models' animation, "sway": the model leans to its left and right and back, bending more
// the higher a point is, so that its feet stay where they are.
#pragma once

#include "MD2Writer.h"
#include "Mesh.h"

#include <vector>

namespace Orna::SampleMedia {

// `count` frames "sway1" ... "swayN" of one full swing, the first upright (as the mesh is), each a copy of the
// mesh with its corners and normals turned about the front axis (x) by an angle that grows with their height (z).
std::vector<TMD2Frame> SwayFrames(const CMesh& mesh, int count);

} // namespace Orna::SampleMedia
