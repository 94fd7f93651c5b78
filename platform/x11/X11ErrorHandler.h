// The X error handler of the window layer.
//
// Xlib's own handler ends the process on any protocol error. While at least one connection of the layer is open,
// this handler is installed instead: it describes each error in one line and hands the line to the report
// function given by the layer's owner. When the last connection closes the previous handler comes back, so no
// handler of the layer stays installed once its code may be unloaded.
#pragma once

#include <WindowLayer.h>

namespace Orna::X11 {

// Installs the handler for one more connection; `report` replaces the report function (null writes the line
// to the standard error).
void AcquireErrorHandler(WindowLayer::TWarningReport report);
// One connection fewer; the last one puts the previous handler back.
void ReleaseErrorHandler();

} // namespace Orna::X11
