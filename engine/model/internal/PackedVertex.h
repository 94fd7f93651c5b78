// How a key-frame vertex of the MD2 and MDL formats is decoded: the one formula that the decoders (for frame 0)
// and CAnimatedModel (for every pose) share, so that a model showing frame 0 has exactly the decoded values.
#pragma once

#include "NormalTable.h"

#include <Orna/OrnaAnimatedModel.h>

namespace Orna {

inline CVector3<float> UnpackPosition(const CAnimatedModel::TKeyFrame& Frame,
                                      const CAnimatedModel::TPackedVertex& Vertex)
{
    return CVector3<float>(Vertex.X * Frame.Scale.x + Frame.Translate.x, Vertex.Y * Frame.Scale.y + Frame.Translate.y,
                           Vertex.Z * Frame.Scale.z + Frame.Translate.z);
}

// An index beyond the table takes its last entry: the decoders refuse such files, and a model built from other
// key frames stays within the table.
inline CVector3<float> UnpackNormal(const CAnimatedModel::TPackedVertex& Vertex)
{
    const float* normal = NORMAL_TABLE[Vertex.Normal < NORMAL_COUNT ? Vertex.Normal : NORMAL_COUNT - 1];
    return CVector3<float>(normal[0], normal[1], normal[2]);
}

} // namespace Orna
