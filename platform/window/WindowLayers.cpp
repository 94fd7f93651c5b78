/*
 * Walks the list from GetLayers in its order and answers with references into it, so the list must
 * outlive them.
 */
#include "WindowLayers.h"

namespace Orna::WindowLayer {

const TLayer* FindLayer(const std::string& name)
{
    for (const TLayer& layer : GetLayers())
    {
        if (name == layer.Name)
            return &layer;
    }
    return nullptr;
}

const TLayer& ChooseLayer()
{
    const std::vector<TLayer>& layers = GetLayers();
    for (const TLayer& layer : layers)
    {
        if (layer.CanStart())
            return layer;
    }
    // Needs at least one layer in the list.
    return layers.back();
}

} // namespace Orna::WindowLayer
