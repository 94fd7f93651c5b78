// Deterministic noise for the procedural pictures: the same seed always paints the same picture.
#pragma once

namespace Orna::SampleMedia {

// A value in [0, 1) for each lattice point and seed.
float Hash(int x, int y, unsigned int seed);

// Smoothly interpolated lattice noise in [0, 1], one lattice cell per unit.
float ValueNoise(float x, float y, unsigned int seed);

// Octaves of value noise, each at twice the frequency and half the weight of the one before, in [0, 1].
float FractalNoise(float x, float y, int octaves, unsigned int seed);

} // namespace Orna::SampleMedia
