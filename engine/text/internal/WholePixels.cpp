#include "WholePixels.h"

#include <cmath>

namespace Orna {

namespace {

// Far below what the rasteriser resolves (a 256th of a pixel) and above the rounding of a pixel projection in
// floats: a scale off by this much moves a point 2048 pixels away by less than a thousandth of a pixel.
const double SCALE_TOLERANCE = 1.0 / (1 << 22);
const double OFFSET_TOLERANCE = 1.0 / (1 << 12);

bool IsWhole(double pixels)
{
    return std::fabs(pixels - std::round(pixels)) <= OFFSET_TOLERANCE;
}

bool IsOne(double scale)
{
    return std::fabs(scale - 1.0) <= SCALE_TOLERANCE;
}

} // namespace

// Row vectors: a point (x, y, 0, 1) becomes x * row 0 + y * row 1 + row 3 of the product.
bool DrawsOnWholePixels(const CMatrix4& ModelView, const CMatrix4& Projection, unsigned int Width, unsigned int Height)
{
    const CMatrix4 m = ModelView * Projection;
    const double w = m(3, 3);
    // w, x and depth must not vary with the other axis or with w.
    const bool affine = m(0, 3) == 0 && m(1, 3) == 0 && w > 0;
    const bool separate = m(1, 0) == 0 && m(0, 1) == 0 && m(0, 2) == 0 && m(1, 2) == 0;
    if (!affine || !separate)
        return false;
    const double halfWidth = Width / 2.0, halfHeight = Height / 2.0;
    return IsOne(m(0, 0) / w * halfWidth) && IsOne(-m(1, 1) / w * halfHeight) &&
           IsWhole((m(3, 0) / w + 1) * halfWidth) && IsWhole((1 - m(3, 1) / w) * halfHeight);
}

} // namespace Orna
