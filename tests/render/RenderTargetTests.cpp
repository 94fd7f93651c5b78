// Frame statistics, measured with the stand-in timer that the test moves.
#include "OrnaStandInWindow.h"
#include "OrnaTestEngine.h"

#include <Orna/OrnaRenderApp.h>

#include <gtest/gtest.h>

using namespace Orna;
using Tests::CStandInWindow;

namespace {

class RenderTarget : public Tests::CEngineTest
{
protected:
    // Runs `frames` frames, the timer advancing `step` milliseconds before each.
    void RunFrames(int frames, unsigned long step)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Where unsigned long has 64 bits the sum would not wrap by itself, so the mask does
            // it: 0xFFFFFF00 + 0x200 becomes 0x100.
            m_Now = (m_Now + step) & 0xFFFFFFFFul; // the platform timer is a 32-bit count
            Tests::SetTime(m_Now);
            m_Target.Update();
        }
    }

    void Reset(unsigned long now)
    {
        // The clock is moved before the statistics are reset, because the reset takes the current
        // time as the start of the next frame and window.
        m_Now = now;
        Tests::SetTime(now);
        m_Target.ResetStatistics();
    }

    unsigned long m_Now = 0;
    CStandInWindow m_Target;
};

} // namespace

TEST_F(RenderTarget, StartsWithNoMeasurement)
{
    EXPECT_EQ(0.0f, m_Target.GetLastFPS());
    EXPECT_EQ(0.0f, m_Target.GetAverageFPS());
    EXPECT_EQ(0.0f, m_Target.GetBestFPS());
    // The worst rate and the best time start at high values, so that the first real measurement is
    // lower and replaces them.
    EXPECT_EQ(999.0f, m_Target.GetWorstFPS());
    EXPECT_EQ(999999.0f, m_Target.GetBestFrameTime());
    EXPECT_EQ(0.0f, m_Target.GetWorstFrameTime());
    EXPECT_TRUE(m_Target.IsActive());
    EXPECT_TRUE(m_Target.IsAutoUpdated());
}

TEST_F(RenderTarget, FirstMeasurementNeedsMoreThanOneSecond)
{
    // 100 frames of 10 ms make exactly 1000 ms, and a rate is computed only once more than that
    // has passed. Frame times are updated on every frame, so the best time is already 10.
    RunFrames(100, 10);
    EXPECT_EQ(0.0f, m_Target.GetLastFPS()) << "exactly 1000 ms measure nothing yet";
    EXPECT_EQ(10.0f, m_Target.GetBestFrameTime());
    EXPECT_EQ(999.0f, m_Target.GetWorstFPS());
    RunFrames(1, 10);
    EXPECT_FLOAT_EQ(100.0f, m_Target.GetLastFPS()) << "101 frames in 1010 ms";
    // The first window sets the average outright; halving it against the initial 0 would give 50.
    EXPECT_FLOAT_EQ(100.0f, m_Target.GetAverageFPS());
    EXPECT_EQ(0u, m_Target.GetTriangleCount());
}

TEST_F(RenderTarget, AverageHalvesThePastAtEveryWindow)
{
    RunFrames(101, 10);
    // 51 frames of 20 ms last 1020 ms, so this window yields 51 * 1000 / 1020 = 50 frames per
    // second. The average becomes (100 + 50) / 2 = 75, whatever the number of frames in each
    // window.
    RunFrames(51, 20);
    float last, average, best, worst;
    m_Target.GetStatistics(last, average, best, worst);
    EXPECT_FLOAT_EQ(50.0f, last);
    EXPECT_FLOAT_EQ(75.0f, average);
    EXPECT_FLOAT_EQ(100.0f, best);
    EXPECT_FLOAT_EQ(50.0f, worst);
    EXPECT_EQ(10.0f, m_Target.GetBestFrameTime());
    EXPECT_EQ(20.0f, m_Target.GetWorstFrameTime());
}

TEST_F(RenderTarget, TimesAreMeasuredAcrossTheTimersWrap)
{
    Reset(0xFFFFFF00ul);
    // The timer goes from 0xFFFFFF00 to 0x100. The difference taken in 32 bits is 0x200, or 512
    // ms, where a wider subtraction would give a huge time.
    RunFrames(1, 0x200);
    EXPECT_EQ(512.0f, m_Target.GetWorstFrameTime()) << "the count wraps at 32 bits";
    EXPECT_LT(m_Target.GetWorstFrameTime(), 1000.0f);
}

TEST_F(RenderTarget, ResetStartsTheMeasureAgainFromNow)
{
    RunFrames(101, 10);
    // The clock jumps from 1010 to 5000. Without the reset the next frame would count those 3990
    // ms as well as its own 7.
    Reset(5000);
    EXPECT_EQ(0.0f, m_Target.GetLastFPS());
    EXPECT_EQ(999999.0f, m_Target.GetBestFrameTime());
    RunFrames(1, 7);
    EXPECT_EQ(7.0f, m_Target.GetBestFrameTime()) << "the first frame after a reset measures from the reset";
}

TEST_F(RenderTarget, CallbacksRunInOrderWhenAnApplicationIsAttached)
{
    struct CApp : IRenderApp
    {
        void OnInit() override { m_Calls += "init "; }
        void OnUpdate() override { m_Calls += "update "; }
        void OnRender() override { m_Calls += "render "; }
        void OnShutdown() override { m_Calls += "shutdown "; }
        std::string m_Calls;
    } app;
    m_Target.Init();
    m_Target.Update();
    EXPECT_EQ("", app.m_Calls) << "no application: nothing to call";

    m_Target.SetRenderApp(&app);
    EXPECT_EQ(&m_Target, app.GetRenderTarget());
    Log().Clear();
    // Init calls OnInit and marks the application initialised. The target was never created with a
    // name, hence the empty quotes in the log entry.
    m_Target.Init();
    EXPECT_TRUE(app.IsInit());
    m_Target.Update();
    EXPECT_EQ("init update render ", app.m_Calls);
    EXPECT_EQ(std::vector<std::string>{"--> Init RenderTarget ''"}, Log().Entries());
}

TEST_F(RenderTarget, WindowMetricsComeFromCreation)
{
    CStandInWindow window;
    window.Create("Metrics", 320, 200, 16, true);
    unsigned int width, height, depth;
    // Started at -1 so that the zeros checked below must have been written by GetMetrics.
    int left = -1, top = -1;
    window.GetMetrics(width, height, depth, left, top);
    EXPECT_EQ(320u, width);
    EXPECT_EQ(200u, height);
    EXPECT_EQ(16u, depth);
    EXPECT_EQ(0, left);
    EXPECT_EQ(0, top);
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_EQ("Metrics", window.GetName());
}

TEST_F(RenderTarget, ApplicationTimeAndRenderSystemComeFromTheRoot)
{
    Tests::SetTime(1234);
    EXPECT_EQ(1234u, IRenderApp::GetTime());
    // No render system has been selected on the root in this test, so the answer is null.
    EXPECT_EQ(nullptr, IRenderApp::GetRenderSystem());
}
