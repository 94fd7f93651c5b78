/*
 * Gives the samples a common life cycle: the derived class builds, animates and draws its scene
 * through hooks, and this code adds the texts and the console around them. OnInit fixes the order
 * in which these become available, and m_View and m_Projection must be set by the derived class
 * before the first OnRender. Each frame then draws the scene with those matrices and the overlays
 * with a second, pixel-based pair. The free functions at the end supply shared matrices and angles
 * and start and stop the engine around a sample.
 */
#include "SampleFrame.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaLookDefault.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderWindow.h>
#include <Orna/OrnaRoot.h>
#include <Orna/OrnaStringConverter.h>

#include <cmath>
#include <iostream>

namespace Orna::Samples {

const char* const STATISTICS_PLACEHOLDER = "Current FPS: \nAverage FPS: \nBest FPS: \n Worst FPS:"
                                           "\n\nF1 / F2 to show / hide the console, escape to exit";

namespace {

const char* const FONT = "Font";

std::string Statistic(float value)
{
    return CStringConverter::ToString(value, 6, 0, ' ', 0);
}

} // namespace

CSampleFrame::CSampleFrame(const TSampleSettings& settings) : m_Settings(settings)
{
}

CSampleFrame::~CSampleFrame() = default;

void CSampleFrame::OnInit()
{
    // Runs before the search paths are added, so files found through them can be loaded from
    // AfterSearchPaths on, not here.
    BuildScene();

    const unsigned int width = m_pRenderTarget->GetWidth();
    const unsigned int height = m_pRenderTarget->GetHeight();
    m_View2D = CMatrix4::MakeIdentity();
    m_Projection2D = CMatrix4::MakePixelProjection(static_cast<float>(width), static_cast<float>(height));

    for (const std::string& path : m_Settings.SearchPaths)
        CMediaManager::Instance().AddSearchPath(path);
    AfterSearchPaths();

    // Needs the search paths above, and must precede the texts and the console look, which refer
    // to the font by name.
    CFontManager::Instance().LoadFont("Atarian.ttf", FONT, 14);

    const CRectangle area = TextArea();
    m_FPSText = std::make_unique<CGraphicString>(CVector2<int>(0, 0), m_Settings.StatisticsPlaceholder,
                                                 m_Settings.TextColor, FONT);
    m_FPSText->Align(ALIGN_LEFT | ALIGN_BOTTOM, area);

    if (m_Settings.HasInfoText)
    {
        m_InfoText =
            std::make_unique<CGraphicString>(CVector2<int>(0, 0), InitialInfoText(), m_Settings.TextColor, FONT);
        m_InfoText->Align(ALIGN_RIGHT | ALIGN_BOTTOM, area);
    }

    // The console covers the top third at full width; the division is an integer one, so a height
    // of 800 gives 266.
    CConsole::Instance().ChangeLook(new Console::CLookDefault(FONT, CVector2<float>(width, height / 3), "ConsoleBG.jpg",
                                                              CColor(255, 255, 255), CColor(150, 200, 150),
                                                              CColor(200, 150, 150)));
    AfterFrame();
}

void CSampleFrame::OnUpdate()
{
    Animate(static_cast<double>(GetTime()));
    UpdateStatistics();
    UpdateInfoText();
    CConsole::Instance().Update();
}

void CSampleFrame::OnRender()
{
    IRenderSystem* renderSystem = GetRenderSystem();
    renderSystem->LoadMatrix(MAT_MODELVIEW, m_View);
    renderSystem->LoadMatrix(MAT_PROJECTION, m_Projection);
    DrawScene();

    // The overlays follow the scene so that they lie over it, and the console comes last, over the
    // texts.
    renderSystem->LoadMatrix(MAT_MODELVIEW, m_View2D);
    renderSystem->LoadMatrix(MAT_PROJECTION, m_Projection2D);
    m_FPSText->Draw();
    if (m_InfoText)
        m_InfoText->Draw();
    CConsole::Instance().Draw();
}

void CSampleFrame::OnShutdown()
{
    m_FPSText.reset();
    m_InfoText.reset();
}

void CSampleFrame::SetInfoText(const std::string& text)
{
    // Needs the info text, which exists only between OnInit and OnShutdown and only if the
    // settings ask for it. Right alignment depends on the text's width, so new text is aligned
    // again.
    m_InfoText->Text = text;
    m_InfoText->Align(ALIGN_RIGHT | ALIGN_BOTTOM, TextArea());
}

CRectangle CSampleFrame::TextArea() const
{
    const int width = static_cast<int>(m_pRenderTarget->GetWidth());
    const int height = static_cast<int>(m_pRenderTarget->GetHeight());
    return CRectangle(10, 10, width - 20, height - 20);
}

void CSampleFrame::UpdateStatistics()
{
    // Keeps the six lines of STATISTICS_PLACEHOLDER, because this text is aligned to the bottom
    // only once, in OnInit.
    m_FPSText->Text = "Current FPS: " + Statistic(m_pRenderTarget->GetLastFPS()) +
                      "\nAverage FPS: " + Statistic(m_pRenderTarget->GetAverageFPS()) +
                      "\nBest FPS: " + Statistic(m_pRenderTarget->GetBestFPS()) +
                      "\nWorst FPS: " + Statistic(m_pRenderTarget->GetWorstFPS()) +
                      "\n\nf1 / f2 to show / hide the console, escape to exit";
}

CMatrix4 SampleProjection(unsigned int width, unsigned int height)
{
    // The cast comes before the division: 800 x 600 gives 1.333, where integers would give 1. The
    // height must not be 0.
    return CMatrix4::MakePerspective(static_cast<float>(M_PI / 2), static_cast<float>(width) / height, 1, 300);
}

float TurnAngle(double time, double millisecondsPerRadian)
{
    // Reduced to one turn in double before narrowing, so a long run does not make the angle
    // coarse: 7000 ms at 1000 per radian gives 7 - 6.283 = 0.717.
    return static_cast<float>(std::fmod(time / millisecondsPerRadian, 2 * M_PI));
}

CMatrix4 UprightMatrix()
{
    return CMatrix4::MakeRotationY(static_cast<float>(-M_PI / 2)) *
           CMatrix4::MakeRotationZ(static_cast<float>(-M_PI / 2));
}

void ReportException(const std::string& message)
{
    std::cerr << "\n=== Orna Exception ===\n" << message << "\n======================\n" << std::flush;
}

void StartSample(IRenderApp& app, const std::string& title)
{
    CRoot& root = CRoot::Instance();
    // A declined dialog returns before any window is made; EndSample can still follow.
    if (!root.ShowConfigDialog())
        return;
    if (IRenderWindow* window = root.Initialise(true, title))
        window->SetRenderApp(&app);
    root.StartRendering();
}

void EndSample()
{
    // Asks first, so it can also be called when start-up failed before the root existed.
    if (CRoot::IsCreated())
        CRoot::Instance().Shutdown();
}

} // namespace Orna::Samples
