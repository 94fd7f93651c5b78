/*
 * Brings the engine up on its OpenGL render system and drives it for the benchmarks. The first
 * Instance() call configures and opens the window, then stores the GLX display, drawable and
 * context that this leaves current. MakeCurrent() puts that trio back, and Attach() does so before
 * it initialises an application. RunFrames() has no such step, so the engine's context must
 * already be current.
 */
#include "OrnaBenchEngine.h"

#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderWindow.h>
#include <Orna/OrnaRoot.h>

#include <GL/glx.h>

#include <stdexcept>
#include <string>

namespace Orna::Bench {

namespace {

// The engine's context, to come back to after the raw program's.
struct TEngineContext
{
    Display* pDisplay = nullptr;
    GLXDrawable Drawable = 0;
    GLXContext Context = nullptr;
};

TEngineContext g_EngineContext;

} // namespace

CBenchEngine& CBenchEngine::Instance()
{
    // If the constructor throws, the static stays unconstructed and the next call tries again.
    static CBenchEngine engine;
    return engine;
}

CBenchEngine::CBenchEngine()
{
    CRoot& root = CRoot::Instance();
    for (IRenderSystem* renderSystem : *root.GetAvailableRenderers())
    {
        if (renderSystem->GetName() == "OpenGL")
            root.SetRenderSystem(renderSystem);
    }
    if (!root.GetRenderSystem())
        throw std::runtime_error("the engine has no OpenGL render system");
    IRenderSystem& renderSystem = *root.GetRenderSystem();
    // The options are set before Initialise, which opens the window with them.
    renderSystem.SetConfigOption("Video Mode", std::to_string(WIDTH) + "x" + std::to_string(HEIGHT));
    renderSystem.SetConfigOption("Color Depth", "32");
    renderSystem.SetConfigOption("Fullscreen", "no");
    root.Initialise(true, "Orna Benchmark");
    g_EngineContext = {glXGetCurrentDisplay(), glXGetCurrentDrawable(), glXGetCurrentContext()};
    if (!g_EngineContext.Context)
        throw std::runtime_error("the engine's window has no current GLX context");
}

IRenderSystem& CBenchEngine::RenderSystem()
{
    return *CRoot::Instance().GetRenderSystem();
}

void CBenchEngine::MakeCurrent()
{
    glXMakeCurrent(g_EngineContext.pDisplay, g_EngineContext.Drawable, g_EngineContext.Context);
}

void CBenchEngine::Attach(IRenderApp& app)
{
    // OnInit may create GL objects, which must land in the engine's context.
    MakeCurrent();
    RenderSystem().SetRenderApp(&app);
    RenderSystem().InitAllRenderTargets();
}

void CBenchEngine::RunFrames(int frames)
{
    CRoot& root = CRoot::Instance();
    for (int frame = 0; frame < frames; ++frame)
    {
        root.GetMessagePump().PumpMessages();
        root.RenderOneFrame();
    }
}

} // namespace Orna::Bench
