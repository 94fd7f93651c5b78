// Pixel formats.
#pragma once

namespace Orna {

enum TPixelFormat
{
    PXF_L8 = 0,
    PXF_A8L8 = 1,
    PXF_A1R5G5B5 = 2,
    PXF_A4R4G4B4 = 3,
    PXF_R8G8B8 = 4,
    PXF_A8R8G8B8 = 5,
    PXF_DXTC1 = 6,
    PXF_DXTC3 = 7,
    PXF_DXTC5 = 8
};

} // namespace Orna
