/*
 * Measures frame rate and frame time for a render target and passes init, frame and shutdown calls
 * to the attached application. Update closes the statistics of the previous frame before the
 * application draws the next one. Target and application hold plain pointers to each other, which
 * SetRenderApp and the destructor keep in step. The root and its timer must exist before a target
 * is constructed.
 */
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaPlatformServices.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderTarget.h>
#include <Orna/OrnaRoot.h>

#include <cstdint>

namespace Orna {

namespace {

// The timer is a 32-bit millisecond count, so differences are taken modulo 2^32 and survive its wrap.
unsigned long Elapsed(unsigned long now, unsigned long before)
{
    // Example: before = 4294967290 and now = 5 gives 11, also where unsigned long has 64 bits,
    // because the cast drops the upper half.
    return static_cast<std::uint32_t>(now - before);
}

} // namespace

IRenderTarget::IRenderTarget()
    : m_pRenderApp(nullptr), m_Width(0), m_Height(0), m_ColourDepth(0), m_pTimer(CRoot::Instance().GetTimer()),
      m_Active(true), m_AutoUpdated(true)
{
    // m_pTimer is already set by the initialiser list, as ResetStatistics reads it at once.
    ResetStatistics();
}

IRenderTarget::~IRenderTarget()
{
    if (m_pRenderApp)
    {
        // OnShutdown runs while both links still stand, but the derived part of the target is
        // already gone, so virtual calls on it reach the versions of this class.
        if (m_pRenderApp->IsInit())
            m_pRenderApp->OnShutdown();
        m_pRenderApp->m_pRenderTarget = nullptr;
    }
    ILogger::Log("<-- Destroy RenderTarget '%s'", m_Name.c_str());
}

const std::string& IRenderTarget::GetName() const
{
    return m_Name;
}

void IRenderTarget::GetMetrics(unsigned int& width, unsigned int& height, unsigned int& colourDepth)
{
    width = m_Width;
    height = m_Height;
    colourDepth = m_ColourDepth;
}

unsigned int IRenderTarget::GetWidth() const
{
    return m_Width;
}

unsigned int IRenderTarget::GetHeight() const
{
    return m_Height;
}

unsigned int IRenderTarget::GetColourDepth() const
{
    return m_ColourDepth;
}

void IRenderTarget::Init()
{
    ILogger::Log("--> Init RenderTarget '%s'", m_Name.c_str());
    if (!m_pRenderApp)
        return;
    m_pRenderApp->OnInit();
    // Set only after OnInit returns: if OnInit throws, the destructor will not call OnShutdown.
    m_pRenderApp->SetInit(true);
}

void IRenderTarget::Update()
{
    m_TriangleCount = 0;
    UpdateStats();
    if (!m_pRenderApp)
        return;
    m_pRenderApp->OnUpdate();
    m_pRenderApp->OnRender();
}

void IRenderTarget::GetStatistics(float& lastFPS, float& averageFPS, float& bestFPS, float& worstFPS)
{
    lastFPS = m_LastFPS;
    averageFPS = m_AverageFPS;
    bestFPS = m_BestFPS;
    worstFPS = m_WorstFPS;
}

float IRenderTarget::GetLastFPS() const
{
    return m_LastFPS;
}

float IRenderTarget::GetAverageFPS() const
{
    return m_AverageFPS;
}

float IRenderTarget::GetBestFPS() const
{
    return m_BestFPS;
}

float IRenderTarget::GetWorstFPS() const
{
    return m_WorstFPS;
}

float IRenderTarget::GetBestFrameTime() const
{
    return static_cast<float>(m_BestFrameTime);
}

float IRenderTarget::GetWorstFrameTime() const
{
    return static_cast<float>(m_WorstFrameTime);
}

void IRenderTarget::ResetStatistics()
{
    m_LastFPS = m_AverageFPS = m_BestFPS = 0.0f;
    // The best values start at the bad end and the worst at the good end, so that the first
    // measurements can replace them.
    m_WorstFPS = 999.0f;
    m_TriangleCount = 0;
    m_BestFrameTime = 999999;
    m_WorstFrameTime = 0;

    const unsigned long now = m_pTimer->GetTime();
    m_FrameCount = 0;
    m_LastFrame = now;
    m_LastSecond = now;
}

bool IRenderTarget::IsActive() const
{
    return m_Active;
}

void IRenderTarget::SetActive(bool active)
{
    m_Active = active;
}

void IRenderTarget::SetAutoUpdated(bool autoUpdated)
{
    m_AutoUpdated = autoUpdated;
}

bool IRenderTarget::IsAutoUpdated() const
{
    return m_AutoUpdated;
}

unsigned int IRenderTarget::GetTriangleCount() const
{
    return m_TriangleCount;
}

void IRenderTarget::SetRenderApp(IRenderApp* app)
{
    // Each side names the other or nothing: both earlier partners are let go first.
    if (m_pRenderApp)
        m_pRenderApp->m_pRenderTarget = nullptr;
    // When `app` is already attached here, the step above has cleared its link, so this is skipped
    // and the pair is simply joined again.
    if (app && app->m_pRenderTarget)
        app->m_pRenderTarget->m_pRenderApp = nullptr;
    m_pRenderApp = app;
    if (app)
        app->m_pRenderTarget = this;
}

void IRenderTarget::UpdateStats()
{
    ++m_FrameCount;
    const unsigned long now = m_pTimer->GetTime();
    const unsigned long frameTime = Elapsed(now, m_LastFrame);
    m_LastFrame = now;
    if (frameTime < m_BestFrameTime)
        m_BestFrameTime = frameTime;
    if (frameTime > m_WorstFrameTime)
        m_WorstFrameTime = frameTime;

    // The measuring window must be longer than a second, not merely a second long.
    const unsigned long elapsed = Elapsed(now, m_LastSecond);
    if (elapsed <= 1000)
        return;

    // Example: 61 frames in 1016 ms give about 60.04.
    m_LastFPS = static_cast<float>(static_cast<double>(m_FrameCount) / static_cast<double>(elapsed) * 1000.0);
    // Zero means no window has been measured yet. Later windows weigh half: rates of 60, 30 and 30
    // give averages of 60, 45 and 37.5.
    m_AverageFPS = m_AverageFPS == 0.0f ? m_LastFPS : (m_LastFPS + m_AverageFPS) * 0.5f;
    if (m_BestFPS < m_LastFPS)
        m_BestFPS = m_LastFPS;
    if (m_LastFPS < m_WorstFPS)
        m_WorstFPS = m_LastFPS;
    m_LastSecond = now;
    m_FrameCount = 0;
}

} // namespace Orna
