// IRenderTarget: a named surface the render system draws into once per frame.
//
// A target has a size and colour depth, two switches (active, auto-updated), frame statistics measured with the
// root's millisecond timer, and an attached application object (IRenderApp) whose callbacks draw it. The render
// system owns its targets and deletes them at Shutdown; it calls ResetStatistics and Init before the first frame
// and Update once per frame while the target is active and auto-updated.
#pragma once

#include <Orna/OrnaExport.h>

#include <string>

namespace Orna {

class CTimer;
class IRenderApp;

class ORNA_EXPORT IRenderTarget
{
public:
    // Takes the root's timer; the root must exist.
    IRenderTarget();
    // Calls OnShutdown of an attached application that was initialised, then logs the destruction.
    virtual ~IRenderTarget();
    IRenderTarget(const IRenderTarget&) = delete;
    IRenderTarget& operator=(const IRenderTarget&) = delete;

    virtual const std::string& GetName() const;
    virtual void GetMetrics(unsigned int& width, unsigned int& height, unsigned int& colourDepth);
    virtual unsigned int GetWidth() const;
    virtual unsigned int GetHeight() const;
    virtual unsigned int GetColourDepth() const;

    // Before the first frame: logs and runs the application's OnInit.
    virtual void Init();
    // One frame: statistics, then the application's OnUpdate and OnRender.
    virtual void Update();

    virtual void GetStatistics(float& lastFPS, float& averageFPS, float& bestFPS, float& worstFPS);
    virtual float GetLastFPS() const;
    virtual float GetAverageFPS() const;
    virtual float GetBestFPS() const;
    virtual float GetWorstFPS() const;
    // In milliseconds.
    virtual float GetBestFrameTime() const;
    virtual float GetWorstFrameTime() const;
    virtual void ResetStatistics();

    virtual bool IsActive() const;
    virtual void SetActive(bool active);
    virtual void SetAutoUpdated(bool autoUpdated);
    virtual bool IsAutoUpdated() const;
    virtual unsigned int GetTriangleCount() const;

    // Links target and application both ways; the application stays the caller's. The target's earlier
    // application and the application's earlier target are unlinked first; null only detaches.
    void SetRenderApp(IRenderApp* app);

protected:
    // Counts the frame and, once more than a second has passed, computes the frames per second.
    void UpdateStats();

    std::string m_Name;
    IRenderApp* m_pRenderApp;
    unsigned int m_Width;
    unsigned int m_Height;
    unsigned int m_ColourDepth;
    float m_LastFPS;
    float m_AverageFPS;
    float m_BestFPS;
    float m_WorstFPS;
    unsigned long m_BestFrameTime;
    unsigned long m_WorstFrameTime;
    unsigned int m_TriangleCount;
    CTimer* m_pTimer;
    unsigned long m_LastSecond;
    unsigned long m_LastFrame;
    unsigned long m_FrameCount;
    bool m_Active;
    bool m_AutoUpdated;

private:
    friend class IRenderApp;
};

} // namespace Orna
