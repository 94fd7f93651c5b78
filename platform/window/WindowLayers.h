// The window layers this build has, and the choice between them.
//
// Each layer is a folder of platform/ that implements IWindow (WindowLayer.h) and describes itself with a TLayer.
// platform/CMakeLists.txt picks the folders (ORNA_WINDOW_LAYERS) and their order, which is the order the automatic
// choice tries them in; nothing else in the tree names a concrete layer. The descriptions are constants that live
// as long as the program.
#pragma once

#include "WindowLayer.h"

#include <memory>
#include <string>
#include <vector>

namespace Orna::WindowLayer {

struct TLayer
{
    // The value of the "Display" option that picks the layer.
    const char* Name;
    // Whether the layer can connect to its windowing system here; it keeps no connection open.
    bool (*CanStart)();
    // A new window object of the layer, not yet connected.
    std::unique_ptr<IWindow> (*Create)();
};

// The layers of the build, in the order of ORNA_WINDOW_LAYERS.
const std::vector<TLayer>& GetLayers();
// The layer of that name; null when the build has none.
const TLayer* FindLayer(const std::string& name);
// The first layer that can start here; the last one when none can.
const TLayer& ChooseLayer();

} // namespace Orna::WindowLayer
