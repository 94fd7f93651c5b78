/*
 * Hashes lattice points to values, blends the four around a position and sums that at several
 * scales; results depend on the arguments alone.
 */
#include "Noise.h"

#include <cmath>
#include <cstdint>

namespace Orna::SampleMedia {

namespace {

float Fade(float t)
{
    return t * t * (3 - 2 * t);
}

float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

float Hash(int x, int y, unsigned int seed)
{
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still
    // below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, unsigned int seed)
{
    // Floor, not a cast, puts -0.25 in cell -1 with fraction 0.75.
    const float cellX = std::floor(x), cellY = std::floor(y);
    const int ix = static_cast<int>(cellX), iy = static_cast<int>(cellY);
    const float fx = Fade(x - cellX), fy = Fade(y - cellY);
    return Mix(Mix(Hash(ix, iy, seed), Hash(ix + 1, iy, seed), fx),
               Mix(Hash(ix, iy + 1, seed), Hash(ix + 1, iy + 1, seed), fx), fy);
}

float FractalNoise(float x, float y, int octaves, unsigned int seed)
{
    float sum = 0, weight = 0.5f, total = 0, frequency = 1;
    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += weight * ValueNoise(x * frequency, y * frequency, seed + octave);
        total += weight;
        weight *= 0.5f;
        frequency *= 2;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by the total restores the full
    // range and needs at least one octave.
    return sum / total;
}

} // namespace Orna::SampleMedia
