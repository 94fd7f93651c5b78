// The solids the sample models are built from, appended to a mesh in the axes of a placement.
//
// Every solid is closed and wound counter-clockwise seen from outside. Flat faces get flat normals, round ones
// smooth normals. The skin of a flat face is laid with its u towards the right and its v downwards as the face
// is seen from outside with the placement's z upwards (faces towards +z or -z have u along -y and v along +x or
// -x): the mirror image of what a right-handed viewer would see, because the engine draws models in a
// left-handed frame.
#pragma once

#include "Mesh.h"
#include "Placement.h"
#include "SkinRegion.h"

#include <Orna/OrnaVector2.h>
#include <Orna/OrnaVector3.h>

#include <vector>

namespace Orna::SampleMedia {

// A box centred on the placement's origin.
void AddBox(CMesh& mesh, const CPlacement& placement, const CVector3<float>& halfSize, const TBoxSkin& skin);

// A box from the rectangle `bottomHalf` at z = 0 to the rectangle `topHalf` at z = height, both centred on z.
void AddTaperedBox(CMesh& mesh, const CPlacement& placement, const CVector2<float>& bottomHalf,
                   const CVector2<float>& topHalf, float height, const TBoxSkin& skin);

// A cylinder, or a truncated cone, along z from 0 to height. Its side takes `side` once around (u decreasing
// with the angle from +x towards +y, v from the top down); each cap with a radius takes `cap`.
void AddCylinder(CMesh& mesh, const CPlacement& placement, float bottomRadius, float topRadius, float height,
                 int segments, const TRegion& side, const TRegion& cap);

// An ellipsoid centred on the origin. The region is its map in longitude and latitude: the +x side at u = 0.5,
// the seam at -x, the +y side at u = 0.25, the top pole at v = 0.
void AddEllipsoid(CMesh& mesh, const CPlacement& placement, const CVector3<float>& radii, int slices, int stacks,
                  const TRegion& region);

// A prism: the convex outline (counter-clockwise in the xy plane) extruded along z from -depth / 2 to depth / 2.
// The sides take `sides` along the outline (v from the +z edge to the -z edge); each cap takes `cap`, spread
// over the outline's bounding rectangle with u along local x (along -x on the -z cap) and v along local -y.
void AddExtrusion(CMesh& mesh, const CPlacement& placement, const std::vector<CVector2<float>>& outline, float depth,
                  const TRegion& sides, const TRegion& cap);

} // namespace Orna::SampleMedia
