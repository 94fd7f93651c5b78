// The plug-in's entry points: the root calls dllStartPlugin right after loading the library and dllStopPlugin
// right before unloading it.
#include "OrnaOGLRenderSystem.h"

#include <Orna/OrnaExport.h>
#include <Orna/OrnaRoot.h>

namespace {

Orna::COGLRenderSystem* ms_pRenderSystem = nullptr;

} // namespace

extern "C" {

ORNA_EXPORT void dllStartPlugin()
{
    ms_pRenderSystem = new Orna::COGLRenderSystem;
    Orna::CRoot::Instance().AddRenderSystem(ms_pRenderSystem);
}

ORNA_EXPORT void dllStopPlugin()
{
    delete ms_pRenderSystem;
    ms_pRenderSystem = nullptr;
}

} // extern "C"
