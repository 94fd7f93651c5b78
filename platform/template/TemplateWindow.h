// CTemplateWindow: the skeleton of a window layer. Every call answers as a layer that cannot connect does, so a
// build that lists it runs and reports "Template window layer: <call> is not written yet".
//
// To write a layer: keep the class's shape, put the windowing system's handles in TState (the header stays free of
// the system's headers), and fill in each call as WindowLayer.h describes it; platform/x11 and platform/egl are
// two finished examples. Say in this comment what the layer's messages are and what its screen is.
#pragma once

#include <WindowLayers.h>

#include <memory>
#include <string>

namespace Orna::Template {

// "Template": the value of the "Display" option that picks this layer.
extern const WindowLayer::TLayer LAYER;

class CTemplateWindow : public WindowLayer::IWindow
{
public:
    CTemplateWindow();
    // Close().
    ~CTemplateWindow() override;
    CTemplateWindow(const CTemplateWindow&) = delete;
    CTemplateWindow& operator=(const CTemplateWindow&) = delete;

    const char* GetName() const override;
    const std::string& GetFailure() const override;

    bool OpenDisplay(WindowLayer::TWarningReport report) override;
    WindowLayer::TScreenInfo GetScreen() const override;
    bool ChooseVisual(unsigned int colourBits) override;
    bool Create(const std::string& title, const WindowLayer::TPlacement& placement, WindowLayer::TWindowProc procedure,
                void* owner) override;
    void Show() override;
    void GetClientSize(unsigned int& width, unsigned int& height) const override;

    bool SwitchDisplayMode(unsigned int width, unsigned int height) override;
    void RestoreDisplayMode() override;

    bool CreateContext() override;
    bool MakeCurrent() override;
    void SwapBuffers() override;
    void DeleteContext() override;
    void DestroyWindow() override;
    void Close() override;

    bool HasWindow() const override;
    bool HasContext() const override;

    void DispatchPendingEvents() override;

    void* GetProcAddress(const char* name) const override;

private:
    struct TState;

    std::unique_ptr<TState> m_pState;
};

} // namespace Orna::Template
