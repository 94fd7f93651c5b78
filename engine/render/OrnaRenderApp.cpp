/*
 * Holds an application's link to its render target and its initialised flag, and gets the render
 * system and the time from the root on every call.
 */
#include <Orna/OrnaPlatformServices.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderTarget.h>
#include <Orna/OrnaRoot.h>

namespace Orna {

IRenderApp::IRenderApp() : m_pRenderTarget(nullptr), m_Init(false)
{
}

IRenderApp::~IRenderApp()
{
    // Only the target's side needs clearing, as this object's pointer goes with it.
    if (m_pRenderTarget)
        m_pRenderTarget->m_pRenderApp = nullptr;
}

bool IRenderApp::IsInit() const
{
    return m_Init;
}

void IRenderApp::SetInit(bool init)
{
    m_Init = init;
}

IRenderTarget* IRenderApp::GetRenderTarget() const
{
    return m_pRenderTarget;
}

IRenderSystem* IRenderApp::GetRenderSystem()
{
    return CRoot::Instance().GetRenderSystem();
}

unsigned long IRenderApp::GetTime()
{
    return CRoot::Instance().GetTimer()->GetTime();
}

} // namespace Orna
