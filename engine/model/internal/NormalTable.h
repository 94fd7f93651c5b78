// The unit vectors that the MD2 and MDL formats index with a vertex's normal byte, in the formats' published order.
#pragma once

namespace Orna {

constexpr unsigned int NORMAL_COUNT = 162;

extern const float NORMAL_TABLE[NORMAL_COUNT][3];

} // namespace Orna
