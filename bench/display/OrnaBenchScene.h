// The scenes of the display benchmarks: the same meshes, texture and matrices for the engine and the raw program.
//
// Meshes are indexed triangle lists in the engine's model vertex (CModel::TVertex, colours as the OpenGL render
// system converts them), closed, with every triangle counter-clockwise seen from outside, so that back-face
// culling removes about half of them. The camera is a right-handed perspective looking down -z at the mesh,
// which turns about its vertical axis from frame to frame.
#pragma once

#include <Orna/OrnaImage.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaModel.h>

#include <vector>

namespace Orna::Bench {

struct TMesh
{
    std::vector<CModel::TVertex> Vertices;
    std::vector<unsigned short> Indices;

    unsigned long TriangleCount() const { return static_cast<unsigned long>(Indices.size() / 3); }
};

// A unit sphere of 2 x slices x stacks triangles (those at the poles have no area), with texture coordinates that
// wrap once around it and colours that change with latitude and longitude.
TMesh Sphere(unsigned int slices, unsigned int stacks);
// A cube of side 1.2 with a colour at each corner: 8 vertices, 12 triangles.
TMesh Cube();
// A 256 x 256 PXF_A8R8G8B8 image of coloured checks.
CImage CheckerImage();

// The perspective of the benchmark window: a 60 degree vertical field of view, planes at 0.5 and 20.
CMatrix4 Projection(unsigned int width, unsigned int height);
// The mesh 3 units in front of the camera, turned by the frame's angle.
CMatrix4 View(int frame);

} // namespace Orna::Bench
