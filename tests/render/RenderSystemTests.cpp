#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"

#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>

#include <gtest/gtest.h>

using namespace Orna;
using Tests::CRecordingRenderSystem;
using Tests::CStandInWindow;

namespace {

// Records its callbacks in the render system's call list, so their order among the frame's calls shows.
class CRecordingApp final : public IRenderApp
{
public:
    // The list is held by reference, so it must be declared before the application and outlive it.
    explicit CRecordingApp(std::vector<std::string>& calls, const std::string& name = "App")
        : m_Calls(calls), m_Name(name)
    {
    }
    ~CRecordingApp() = default;

    void OnInit() override { m_Calls.push_back(m_Name + ".OnInit"); }
    void OnUpdate() override { m_Calls.push_back(m_Name + ".OnUpdate"); }
    void OnRender() override { m_Calls.push_back(m_Name + ".OnRender"); }
    void OnShutdown() override { m_Calls.push_back(m_Name + ".OnShutdown"); }

private:
    std::vector<std::string>& m_Calls;
    std::string m_Name;
};

class RenderSystem : public Tests::CEngineTest
{
protected:
    // A secondary target, registered under its name.
    CStandInWindow& AddTarget(const std::string& name, bool isMain = false)
    {
        // Allocated with new because the render system deletes its registered targets in Shutdown
        // and DestroyRenderTarget. It gets the render system's call list so that its buffer swaps
        // appear between the scene calls.
        CStandInWindow* target = new CStandInWindow(&m_RenderSystem.Calls());
        target->Create(name, 64, 32, 32, false);
        m_RenderSystem.AttachRenderTarget(*target, isMain);
        return *target;
    }

    CRecordingRenderSystem m_RenderSystem;
};

} // namespace

TEST_F(RenderSystem, StartsWithTheThreeBuiltInOptions)
{
    const std::map<std::string, _ConfigOption> options = m_RenderSystem.GetConfigOptions();
    ASSERT_EQ(3u, options.size());
    const struct
    {
        const char* Name;
        const char* Value;
        std::vector<std::string> PossibleValues;
    } expected[] = {
        {"Color Depth", "32", {"16", "32"}},
        {"Fullscreen", "no", {"yes", "no"}},
        {"Video Mode", "640x480", {"320x200", "640x480", "800x600", "1024x768", "1280x1024", "1600x1200"}},
    };
    // A std::map iterates in key order, so the expected table has to stay alphabetical to be
    // walked in step. The size assertion above keeps the iterator from running past the end.
    auto option = options.begin();
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.Name, option->first);
        EXPECT_EQ(e.Name, option->second.Name);
        EXPECT_EQ(e.Value, option->second.Value);
        EXPECT_EQ(e.PossibleValues, option->second.PossibleValues);
        EXPECT_FALSE(option->second.Immutable);
        ++option;
    }
}

TEST_F(RenderSystem, SetConfigOptionStoresAnyValueOfAnExistingOption)
{
    std::map<std::string, _ConfigOption> copy = m_RenderSystem.GetConfigOptions();
    copy["Video Mode"].Value = "changed in the copy";
    // The value is not one of the option's possible values, yet it is stored: setting an option
    // does not validate it.
    m_RenderSystem.SetConfigOption("Video Mode", "garbage");
    EXPECT_EQ("garbage", m_RenderSystem.GetConfigOptions()["Video Mode"].Value);

    Log().Clear();
    // Option names are compared with their case. An unknown name is logged and ignored, not added,
    // so the count stays at three.
    m_RenderSystem.SetConfigOption("video mode", "800x600");
    EXPECT_EQ(std::vector<std::string>{"Option named \"video mode\" does not exist !"}, Log().Entries());
    EXPECT_EQ(3u, m_RenderSystem.GetConfigOptions().size());
}

TEST_F(RenderSystem, FrameWithoutMainWindowAsserts)
{
    try
    {
        m_RenderSystem.UpdateAllRenderTargets();
        FAIL() << "no exception";
    }
    catch (const CAssertException& e)
    {
        // A find result of 0 means the message starts with this text. Whatever follows the opening
        // parenthesis is left free.
        EXPECT_EQ(0u,
                  std::string(e.what()).find("Unsatisfied condition\n\nm_pRenderWindow != NULL\nOrnaRenderSystem ("));
    }
}

TEST_F(RenderSystem, FrameDrawsActiveTargetsAndSwapsOnlyTheMainWindow)
{
    std::vector<std::string>& calls = m_RenderSystem.Calls();
    CRecordingApp mainApp(calls, "Main"), secondApp(calls, "Second"), idleApp(calls, "Idle");
    CStandInWindow& window = AddTarget("Main", true);
    CStandInWindow& second = AddTarget("Second");
    CStandInWindow& idle = AddTarget("Idle");
    window.SetRenderApp(&mainApp);
    second.SetRenderApp(&secondApp);
    idle.SetRenderApp(&idleApp);
    // Turning automatic update off takes a target out of the frame but not out of initialisation:
    // Idle still gets its OnInit below.
    idle.SetAutoUpdated(false);

    m_RenderSystem.InitAllRenderTargets();
    // Targets are visited in name order, not in the order they were attached (Main, Second, Idle).
    // TakeCalls also empties the list, so the frame below starts from nothing.
    EXPECT_EQ((std::vector<std::string>{"Idle.OnInit", "Main.OnInit", "Second.OnInit"}), m_RenderSystem.TakeCalls());
    m_RenderSystem.UpdateAllRenderTargets();
    // Each drawn target has its own BeginScene and EndScene pair, with update before render. The
    // main window is swapped after its scene has ended; Second gets no swap.
    const std::vector<std::string> frame = {
        "BeginScene", "Main.OnUpdate",   "Main.OnRender",   "EndScene", "SwapBuffers(Main)",
        "BeginScene", "Second.OnUpdate", "Second.OnRender", "EndScene",
    };
    EXPECT_EQ(frame, m_RenderSystem.TakeCalls());
}

TEST_F(RenderSystem, InactiveMainWindowIsNotDrawnButItsCloseIsHonoured)
{
    struct CStopWatcher : IRenderApp
    {
        void OnInit() override {}
        void OnUpdate() override {}
        void OnRender() override {}
        void OnShutdown() override {}
    } app;
    CStandInWindow& window = AddTarget("Main", true);
    window.SetRenderApp(&app);
    // Each pass switches off one of the two flags: first inactive but auto-updated, then active
    // but not auto-updated. Either one alone must keep the window from being drawn and swapped.
    for (bool active : {false, true})
    {
        window.SetActive(active);
        window.SetAutoUpdated(!active);
        window.Close();
        m_RenderSystem.TakeCalls();
        m_RenderSystem.UpdateAllRenderTargets();
        EXPECT_TRUE(m_RenderSystem.TakeCalls().empty());
        EXPECT_EQ(0, window.SwapCount());
    }
    // The closed window asked the loop to stop: a loop started now runs one frame only.
    Root().AddRenderSystem(&m_RenderSystem);
    // StartRendering has to return by itself for the test to finish, which it does because the
    // stop request from Close is still pending.
    Root().SetRenderSystem(&m_RenderSystem);
    Root().StartRendering();
}

TEST_F(RenderSystem, DuplicateNameIsNotRegisteredButCanBecomeTheMainWindow)
{
    CStandInWindow& first = AddTarget("Same");
    CStandInWindow* duplicate = new CStandInWindow;
    duplicate->Create("Same", 8, 8, 32, false);
    // The name is taken, so the lookup keeps returning the first target. The main window flag is
    // handled separately and still points the render system at the duplicate.
    m_RenderSystem.AttachRenderTarget(*duplicate, true);
    EXPECT_EQ(&first, m_RenderSystem.GetRenderTarget("Same"));
    EXPECT_EQ(duplicate, m_RenderSystem.MainWindow());
    // Shutdown deletes registered targets, and the duplicate is not among them, so the test
    // deletes it. That comes second because the render system refers to it as main window until it
    // is shut down.
    m_RenderSystem.Shutdown();
    delete duplicate;
}

TEST_F(RenderSystem, TargetsAreDetachedDestroyedAndLookedUpByName)
{
    CStandInWindow& target = AddTarget("Target");
    EXPECT_EQ(nullptr, m_RenderSystem.GetRenderTarget("Other"));
    EXPECT_EQ(nullptr, m_RenderSystem.DetachRenderTarget("Other"));
    m_RenderSystem.DestroyRenderTarget("Other");
    // Detaching returns the target without deleting it, which is why the same object can be
    // attached again below. It also shows that destroying the unknown name left this target
    // registered.
    EXPECT_EQ(&target, m_RenderSystem.DetachRenderTarget("Target"));
    EXPECT_EQ(nullptr, m_RenderSystem.GetRenderTarget("Target"));
    m_RenderSystem.AttachRenderTarget(target, false);
    Log().Clear();
    m_RenderSystem.DestroyRenderTarget("Target");
    EXPECT_EQ(std::vector<std::string>{"<-- Destroy RenderTarget 'Target'"}, Log().Entries());
}

TEST_F(RenderSystem, SetRenderAppNeedsAMainWindowOrAKnownTarget)
{
    std::vector<std::string> calls;
    CRecordingApp app(calls);
    EXPECT_FALSE(m_RenderSystem.SetRenderApp(&app));
    EXPECT_FALSE(m_RenderSystem.SetRenderApp(&app, "Nowhere"));
    CStandInWindow& target = AddTarget("Target");
    EXPECT_TRUE(m_RenderSystem.SetRenderApp(&app, "Target"));
    EXPECT_EQ(&target, app.GetRenderTarget());
    // The form without a name looks for a main window, and Target was attached without that flag,
    // so a registered target alone is not enough.
    EXPECT_FALSE(m_RenderSystem.SetRenderApp(&app)) << "not a main window";
}

TEST_F(RenderSystem, NullApplicationDetachesInEveryForm)
{
    const struct
    {
        const char* Form;
        // A plain function pointer is enough because the lambdas capture nothing; the render
        // system and the target are passed in.
        void (*Detach)(IRenderSystem& renderSystem, IRenderTarget& target);
    } forms[] = {
        {"the target's", [](IRenderSystem&, IRenderTarget& target) { target.SetRenderApp(nullptr); }},
        {"the main window's", [](IRenderSystem& renderSystem, IRenderTarget&) { renderSystem.SetRenderApp(nullptr); }},
        {"the named target's",
         [](IRenderSystem& renderSystem, IRenderTarget&) { renderSystem.SetRenderApp(nullptr, "Main"); }},
    };
    CStandInWindow& target = AddTarget("Main", true);
    for (const auto& form : forms)
    {
        std::vector<std::string> calls;
        CRecordingApp app(calls);
        target.SetRenderApp(&app);
        form.Detach(m_RenderSystem, target);
        EXPECT_EQ(nullptr, app.GetRenderTarget()) << form.Form;
        // Updating the target directly would reach OnUpdate and OnRender if it still held the
        // application, so an empty list proves that this side of the link is cut too.
        target.Update();
        EXPECT_TRUE(calls.empty()) << form.Form << ": the detached application is still called";
    }
}

TEST_F(RenderSystem, AttachingUnlinksTheTargetsAndTheApplicationsEarlierPartners)
{
    std::vector<std::string> calls;
    CStandInWindow& first = AddTarget("First");
    CStandInWindow& second = AddTarget("Second");

    // The target's earlier application, destroyed, is not the one it forgets.
    CRecordingApp* replaced = new CRecordingApp(calls, "Replaced");
    CRecordingApp kept(calls, "Kept");
    first.SetRenderApp(replaced);
    first.SetRenderApp(&kept);
    EXPECT_EQ(nullptr, replaced->GetRenderTarget());
    // The destructor of an application unlinks it from its target. Having been replaced, it must
    // not clear the target's pointer to Kept, which the update below confirms.
    delete replaced;
    first.Update();
    EXPECT_EQ((std::vector<std::string>{"Kept.OnUpdate", "Kept.OnRender"}), calls);
    EXPECT_EQ(&first, kept.GetRenderTarget());

    // The application's earlier target no longer names it, so it does not reach it once it is gone.
    calls.clear();
    CRecordingApp* moved = new CRecordingApp(calls, "Moved");
    // Marking it initialised makes a stale link visible: a target that still held it would call
    // OnShutdown when destroyed.
    moved->SetInit(true);
    second.SetRenderApp(moved);
    // This one call cuts two older links: Second loses Moved, and Kept, until now the application
    // of First, loses its target.
    first.SetRenderApp(moved);
    EXPECT_EQ(&first, moved->GetRenderTarget());
    second.Update();
    EXPECT_TRUE(calls.empty()) << "the earlier target still calls the application";
    // Deleted before both targets, so destroying them afterwards would touch freed memory if
    // either still pointed here.
    delete moved;
    m_RenderSystem.DestroyRenderTarget("First");
    m_RenderSystem.DestroyRenderTarget("Second");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(nullptr, kept.GetRenderTarget());
}

TEST_F(RenderSystem, ShutdownDeletesTargetsOnceAndCallsOnShutdownOfInitialisedApplicationsOnly)
{
    std::vector<std::string> calls;
    CRecordingApp initialised(calls, "Initialised"), fresh(calls, "Fresh");
    AddTarget("A", true).SetRenderApp(&initialised);
    AddTarget("B").SetRenderApp(&fresh);
    // Stands in for the init pass and is done for one application only. Fresh stays uninitialised
    // and so gets no OnShutdown.
    initialised.SetInit(true);

    Log().Clear();
    m_RenderSystem.Shutdown();
    EXPECT_EQ(std::vector<std::string>{"Initialised.OnShutdown"}, calls);
    const std::vector<std::string> first = {"<-- Destroy RenderTarget 'A'", "<-- Destroy RenderTarget 'B'",
                                            "<-- Shutdown RenderSystem"};
    EXPECT_EQ(first, Log().Entries());
    EXPECT_EQ(nullptr, initialised.GetRenderTarget());

    Log().Clear();
    // The targets were removed from the registry by the first call, so the second logs no
    // destruction and only its own closing entry.
    m_RenderSystem.Shutdown();
    EXPECT_EQ(std::vector<std::string>{"<-- Shutdown RenderSystem"}, Log().Entries());
}

TEST_F(RenderSystem, ApplicationDestroyedBeforeItsTargetIsNeverCalledAgain)
{
    std::vector<std::string> calls;
    {
        CRecordingApp app(calls);
        AddTarget("Main", true).SetRenderApp(&app);
        // The application dies at the end of this block while its target lives on. Being
        // initialised, it would be sent OnShutdown below if its destructor had not unlinked it.
        app.SetInit(true);
    }
    m_RenderSystem.Shutdown();
    EXPECT_TRUE(calls.empty());
}

TEST_F(RenderSystem, ShaderProfilesAndOptionsPerStage)
{
    EXPECT_EQ(CG_PROFILE_UNKNOWN, m_RenderSystem.GetShaderProfile(SHADER_VERTEX));
    // The option list ends with a null pointer, so a null first entry means that the stage has no
    // options.
    EXPECT_EQ(nullptr, m_RenderSystem.GetShaderOptions(SHADER_PIXEL)[0]);
    m_RenderSystem.SetShaderProfiles(CG_PROFILE_GLSLV, CG_PROFILE_GLSLF);
    EXPECT_EQ(CG_PROFILE_GLSLV, m_RenderSystem.GetShaderProfile(SHADER_VERTEX));
    EXPECT_EQ(CG_PROFILE_GLSLF, m_RenderSystem.GetShaderProfile(SHADER_PIXEL));
    // A shader type of 7 is not rejected: it gets the pixel profile.
    EXPECT_EQ(CG_PROFILE_GLSLF, m_RenderSystem.GetShaderProfile(static_cast<TShaderType>(7)));
}

TEST_F(RenderSystem, VertexCountsFollowThePrimitiveType)
{
    const struct
    {
        TPrimitiveType Type;
        unsigned long Expected;
    } cases[] = {{PT_TRIANGLELIST, 30}, {PT_TRIANGLESTRIP, 12}, {PT_TRIANGLEFAN, 11},
                 {PT_LINELIST, 20},     {PT_LINESTRIP, 11},     {PT_POINTLIST, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Expected, VertexCount(c.Type, 10)) << c.Type;
    // A type that matches no case gives 0 vertices instead of an assertion.
    EXPECT_EQ(0u, VertexCount(static_cast<TPrimitiveType>(6), 10));
}
