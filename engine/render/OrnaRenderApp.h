// IRenderApp: the application object, whose callbacks draw a render target.
//
// An application derives from it and attaches it to its main window (IRenderTarget::SetRenderApp). The target
// calls OnInit once before the first frame, OnUpdate then OnRender every frame, and OnShutdown when it is
// destroyed, if OnInit ran. The application owns the object; the engine never deletes it. An application
// destroyed before its target detaches itself, so the target never calls a destroyed object.
#pragma once

#include <Orna/OrnaExport.h>

namespace Orna {

class IRenderSystem;
class IRenderTarget;

class ORNA_EXPORT IRenderApp
{
public:
    virtual void OnInit() = 0;
    virtual void OnRender() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnShutdown() = 0;

    bool IsInit() const;
    void SetInit(bool init);
    IRenderTarget* GetRenderTarget() const;

    // The root's active render system (null before one is chosen).
    static IRenderSystem* GetRenderSystem();
    // The root timer's current value, in milliseconds.
    static unsigned long GetTime();

protected:
    IRenderApp();
    ~IRenderApp();
    IRenderApp(const IRenderApp&) = delete;
    IRenderApp& operator=(const IRenderApp&) = delete;

    IRenderTarget* m_pRenderTarget;
    bool m_Init;

private:
    friend class IRenderTarget;
};

} // namespace Orna
