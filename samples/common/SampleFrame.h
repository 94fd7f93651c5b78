// CSampleFrame: what the four sample programs share.
//
// The frame configures and starts the engine (RunSample), keeps the 2D overlay (the statistics text at the bottom
// left and, in two programs, an information text at the bottom right), sets up the console with the default look,
// and calls the program's own scene at fixed points of its callbacks. Each program derives its application
// object from it and supplies the scene.
#pragma once

#include <Orna/OrnaColor.h>
#include <Orna/OrnaException.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRectangle.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderTarget.h>

#include <memory>
#include <string>
#include <vector>

namespace Orna {

class CGraphicString;

namespace Samples {

struct TSampleSettings
{
    std::vector<std::string> SearchPaths; // media folders, in the order they are added
    CColor TextColor;                     // colour of the overlay texts
    bool HasInfoText;                     // an information text at the bottom right
    std::string StatisticsPlaceholder;    // six lines, so the bottom-aligned text fits the real one
};

// The statistics placeholder of every sample but ShaderDemo: the six lines without their values.
extern const char* const STATISTICS_PLACEHOLDER;

class CSampleFrame : public IRenderApp
{
public:
    void OnInit() override;
    void OnUpdate() override;
    void OnRender() override;
    void OnShutdown() override;

protected:
    explicit CSampleFrame(const TSampleSettings& settings);
    ~CSampleFrame();

    // The program's scene, called by the frame in this order: BuildScene before the frame sets up anything,
    // AfterSearchPaths once the media folders are known, AfterFrame when the overlay and the console exist.
    virtual void BuildScene() = 0;
    virtual void AfterSearchPaths() {}
    virtual std::string InitialInfoText() { return ""; }
    virtual void AfterFrame() {}
    // Each frame: the animation from the engine time in milliseconds, then (ShaderDemo) the information text.
    virtual void Animate(double time) = 0;
    virtual void UpdateInfoText() {}
    // Draws the scene with the 3D matrices loaded.
    virtual void DrawScene() = 0;

    // Replaces the information text and aligns it again at the bottom right of the current window.
    void SetInfoText(const std::string& text);
    // The window's rectangle inset by 10 pixels on every side, from its current size.
    CRectangle TextArea() const;

    CMatrix4 m_View;
    CMatrix4 m_Projection;
    CMatrix4 m_View2D;
    CMatrix4 m_Projection2D;
    std::unique_ptr<CGraphicString> m_FPSText;
    std::unique_ptr<CGraphicString> m_InfoText;

private:
    void UpdateStatistics();

    TSampleSettings m_Settings;
};

// The perspective shared by the samples, for a window of that size: a quarter turn of field of view, planes at 1
// and 300.
CMatrix4 SampleProjection(unsigned int width, unsigned int height);

// The angle in radians reached at `time` milliseconds when turning one radian every `millisecondsPerRadian`,
// reduced to one turn in double precision: the engine's millisecond count is too large for a float angle.
float TurnAngle(double time, double millisecondsPerRadian);

// Turns the MD2 models, whose up axis is z, upright and facing the camera: (x, y, z) becomes (-y, z, -x).
CMatrix4 UprightMatrix();

// Runs a sample: builds its application object, shows the configuration dialog, opens the window titled
// `title`, renders until the window is closed, reports an engine failure on the standard error under the caption
// "Orna Exception", and shuts the engine down. Returns the program's exit status, 0 in every case.
template <class TApp>
int RunSample(const std::string& title);

// The report of an engine failure, written by the program itself: the engine may not have started.
void ReportException(const std::string& message);

// The steps of RunSample after the application object exists.
void StartSample(IRenderApp& app, const std::string& title);
void EndSample();

template <class TApp>
int RunSample(const std::string& title)
{
    try
    {
        TApp app;
        StartSample(app, title);
    }
    catch (const CException& e)
    {
        ReportException(e.what());
    }
    EndSample();
    return 0;
}

} // namespace Samples
} // namespace Orna
