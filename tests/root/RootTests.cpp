/*
 * Drives the root's frame loop with a recording render system and small counting applications,
 * then compares how many frames ran and in which order. Start registers and activates the render
 * system, opens its window and attaches the application; StartRendering then pumps the event
 * sources and runs a frame, over and over, until the application calls StopRendering or the main
 * window is closed. The other tests set no application and look at how the root swaps, lists and
 * requires render systems, or at the pump alone.
 */
#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRoot.h>

#include <gtest/gtest.h>

using namespace Orna;
using Tests::CRecordingRenderSystem;

namespace {

// Runs a given number of frames, then asks the root to stop.
class CCountingApp : public IRenderApp
{
public:
    explicit CCountingApp(int stopAtFrame = 1) : m_StopAtFrame(stopAtFrame) {}

    void OnInit() override {}
    void OnUpdate() override
    {
        // The test is for equality after counting, so 1 stops in the first frame, while 0 is
        // already passed by then and does not stop the loop.
        if (++m_Frames == m_StopAtFrame)
            CRoot::Instance().StopRendering();
    }
    void OnRender() override {}
    void OnShutdown() override {}

    int m_Frames = 0;
    int m_StopAtFrame;
};

class RootLoop : public Tests::CEngineTest
{
protected:
    // Makes `renderSystem` active and opens its window with `app` attached.
    void Start(CRecordingRenderSystem& renderSystem, IRenderApp& app)
    {
        // The order matters: Initialise asserts that a render system is active, and the
        // application can only be attached once the window exists. The assertion at the end
        // returns from this helper only, not from the test that called it.
        Root().AddRenderSystem(&renderSystem);
        Root().SetRenderSystem(&renderSystem);
        Root().Initialise(true, "Window");
        ASSERT_TRUE(renderSystem.SetRenderApp(&app));
    }
};

// Takes a plain function pointer, so the lambdas passed in cannot capture the fixture and reach
// the root through CRoot::Instance(). A call that raises nothing gives a text that matches no
// expected message.
std::string AssertionText(void (*call)())
{
    try
    {
        call();
    }
    catch (const CAssertException& e)
    {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST_F(RootLoop, VersionIsTheNumbersAndTheCodeName)
{
    EXPECT_EQ("0.5.0 (Vinsa)", Root().GetVersion());
}

TEST_F(RootLoop, StopFromTheFirstFrameRunsExactlyOneFrame)
{
    CRecordingRenderSystem renderSystem;
    CCountingApp app(1);
    Start(renderSystem, app);
    Root().StartRendering();
    EXPECT_EQ(1, app.m_Frames);
}

TEST_F(RootLoop, StopBeforeStartingDoesNotPreventTheLoop)
{
    CRecordingRenderSystem renderSystem;
    CCountingApp app(3);
    Start(renderSystem, app);
    // A stop request made while no loop runs is forgotten when the loop starts; if it were kept,
    // fewer than three frames would run.
    Root().StopRendering();
    Root().StartRendering();
    EXPECT_EQ(3, app.m_Frames);
}

TEST_F(RootLoop, ClosedMainWindowEndsTheLoopAfterTheFrameThatSeesIt)
{
    struct CClosingApp : CCountingApp
    {
        // The 0 has no effect, as the OnUpdate below replaces the one that compares with it.
        explicit CClosingApp(CRecordingRenderSystem& renderSystem) : CCountingApp(0), m_RenderSystem(renderSystem) {}
        void OnUpdate() override
        {
            if (++m_Frames == 2)
                m_RenderSystem.MainWindow()->Close();
        }
        CRecordingRenderSystem& m_RenderSystem;
    };
    CRecordingRenderSystem renderSystem;
    CClosingApp app(renderSystem);
    Start(renderSystem, app);
    Root().StartRendering();
    // The window closes during frame 2, the loop notices it in frame 3, and that frame still
    // updates the application: three, not two.
    EXPECT_EQ(3, app.m_Frames);
}

TEST_F(RootLoop, RenderOneFrameRunsOneFrameStep)
{
    CRecordingRenderSystem renderSystem;
    // The limit lies far beyond the single frame, so the application does not ask for a stop and
    // the result is true.
    CCountingApp app(100);
    Start(renderSystem, app);
    EXPECT_TRUE(Root().RenderOneFrame());
    EXPECT_EQ(1, app.m_Frames);
}

TEST_F(RootLoop, MessagePumpRunsBeforeEveryFrame)
{
    struct CSource : IEventSource
    {
        void DispatchPendingEvents() override { m_Order.push_back("events"); }
        std::vector<std::string>& m_Order;
        explicit CSource(std::vector<std::string>& order) : m_Order(order) {}
    };
    struct COrderApp : CCountingApp
    {
        explicit COrderApp(std::vector<std::string>& order) : CCountingApp(2), m_Order(order) {}
        void OnRender() override { m_Order.push_back("frame"); }
        std::vector<std::string>& m_Order;
    };
    std::vector<std::string> order;
    CSource source(order);
    COrderApp app(order);
    CRecordingRenderSystem renderSystem;
    Start(renderSystem, app);
    Root().GetMessagePump().AddSource(&source);
    // Adding the same source again has no effect: "events" still appears once per frame in the
    // expected order.
    Root().GetMessagePump().AddSource(&source);
    Root().StartRendering();
    // The pump belongs to the root and holds a pointer to this local source, so the source is
    // taken out before it goes out of scope.
    Root().GetMessagePump().RemoveSource(&source);
    EXPECT_EQ((std::vector<std::string>{"events", "frame", "events", "frame"}), order);
}

TEST_F(RootLoop, SourceRemovedWhileDispatchingIsNotCalledAgain)
{
    struct CSource : IEventSource
    {
        void DispatchPendingEvents() override
        {
            ++m_Calls;
            // This runs while the pump is going through its sources, and in the second pump it
            // removes a source that is already gone. Being first in the list, it takes the other
            // one out before that one's turn, hence the 0 calls below.
            if (m_pOther)
                CRoot::Instance().GetMessagePump().RemoveSource(m_pOther);
        }
        int m_Calls = 0;
        IEventSource* m_pOther = nullptr;
    };
    CSource first, second;
    first.m_pOther = &second;
    CMessagePump& pump = Root().GetMessagePump();
    pump.AddSource(&first);
    pump.AddSource(&second);
    pump.PumpMessages();
    pump.PumpMessages();
    EXPECT_EQ(2, first.m_Calls);
    EXPECT_EQ(0, second.m_Calls);
    pump.RemoveSource(&first);
}

TEST_F(RootLoop, SetRenderSystemShutsDownOnlyADifferentActiveOne)
{
    CRecordingRenderSystem first("First"), second("Second");
    Root().SetRenderSystem(&first);
    // Setting the active render system again is no change, so it is not shut down. Replacing it,
    // by another one or by null, shuts it down once.
    Root().SetRenderSystem(&first);
    EXPECT_EQ(0, first.ShutdownCount());
    Root().SetRenderSystem(&second);
    EXPECT_EQ(1, first.ShutdownCount());
    EXPECT_EQ(&second, Root().GetRenderSystem());
    Root().SetRenderSystem(nullptr);
    EXPECT_EQ(1, second.ShutdownCount());
    EXPECT_EQ(nullptr, Root().GetRenderSystem());
}

TEST_F(RootLoop, AddRenderSystemKeepsDuplicatesAndChangesNothingElse)
{
    CRecordingRenderSystem renderSystem;
    Root().AddRenderSystem(&renderSystem);
    Root().AddRenderSystem(&renderSystem);
    EXPECT_EQ(2u, Root().GetAvailableRenderers()->size());
    EXPECT_EQ(nullptr, Root().GetRenderSystem());
}

TEST_F(RootLoop, InitialiseAndEveryFrameStepNeedAnActiveRenderSystem)
{
    // The expected text stops before the line number, and find() == 0 compares just this
    // beginning.
    const std::string expected = "Unsatisfied condition\n\nm_pActiveRenderSystem != 0\nOrnaRoot (";
    EXPECT_EQ(0u, AssertionText([] { CRoot::Instance().Initialise(true, "x"); }).find(expected));
    EXPECT_EQ(0u, AssertionText([] { CRoot::Instance().StartRendering(); }).find(expected));
    EXPECT_EQ(0u, AssertionText([] { CRoot::Instance().RenderOneFrame(); }).find(expected));
}

TEST_F(RootLoop, ConfigDialogAnswerIsTheResult)
{
    EXPECT_FALSE(Root().ShowConfigDialog());
    Tests::SetConfigDialog([] { return true; });
    EXPECT_TRUE(Root().ShowConfigDialog());
}
