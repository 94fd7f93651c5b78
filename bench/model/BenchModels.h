// The model files of the model benchmarks, made with the tests' file writers: spheres of shared vertices, as
// modelling tools export them, at three sizes, and the player layout of 198 named frames.
//
// Every size exists as MD2 and as MDL (with a 256 x 128 skin); a file of the player layout can also be made with
// its first frame only, to weigh what the other frames cost.
#pragma once

#include "ModelFileWriter.h"

#include <string>
#include <vector>

namespace Orna::Bench {

enum TModelSize
{
    MODEL_SMALL,  // 16 triangles, one frame
    MODEL_PLAYER, // 600 triangles of 336 vertices, 198 frames named as a player model's
    MODEL_LARGE   // 20 480 triangles, one frame
};

// `frames` 0 means every frame of the size's layout.
Tests::CMD2File BenchMD2(TModelSize size, unsigned int frames = 0);
Tests::CMDLFile BenchMDL(TModelSize size, unsigned int frames = 0);

// The 198 frame names of the player layout, in file order.
const std::vector<std::string>& PlayerFrameNames();

} // namespace Orna::Bench
