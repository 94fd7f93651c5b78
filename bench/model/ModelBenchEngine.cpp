/*
 * Selects the OpenGL render system by name, sets its options and then has the root open the
 * window, all behind one function-local static.
 */
#include "ModelBenchEngine.h"

#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRoot.h>

#include <stdexcept>

namespace Orna::Bench {

namespace {

IRenderSystem& StartEngine()
{
    CRoot& root = CRoot::Instance();
    for (IRenderSystem* renderSystem : *root.GetAvailableRenderers())
        if (renderSystem->GetName() == "OpenGL")
            root.SetRenderSystem(renderSystem);
    if (!root.GetRenderSystem())
        throw std::runtime_error("the engine has no OpenGL render system");
    IRenderSystem& renderSystem = *root.GetRenderSystem();
    renderSystem.SetConfigOption("Video Mode", "640x480");
    renderSystem.SetConfigOption("Color Depth", "32");
    renderSystem.SetConfigOption("Fullscreen", "no");
    root.Initialise(true, "Orna Benchmark");
    return renderSystem;
}

} // namespace

IRenderSystem& OpenModelBenchEngine()
{
    // If StartEngine throws, the static stays uninitialised and the next call tries again; once it
    // succeeds, later calls only return the reference.
    static IRenderSystem& renderSystem = StartEngine();
    return renderSystem;
}

} // namespace Orna::Bench
