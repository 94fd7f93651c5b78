// The root's construction and shutdown orders, its plug-ins, and how it ends on failures.
#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"
#include "OrnaTestLog.h"
#include "OrnaTestProcess.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaDynLib.h>
#include <Orna/OrnaDynLibManager.h>
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRoot.h>

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace Orna;

namespace {

// The entries of a closed log file, without their times.
std::vector<std::string> LogEntries(const std::string& path)
{
    // Call this only after the root has shut down, when the log's footer has been written.
    std::vector<std::string> lines = Tests::ReadLines(path);
    std::vector<std::string> entries;
    for (std::size_t i = 4; i + 4 < lines.size(); ++i)
        entries.push_back(lines[i].size() > 10 ? lines[i].substr(10) : lines[i]);
    return entries;
}

class RootLifecycle : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so this member is constructed before the
    // test's body and destroyed after it. The tests name orna.log by a relative path.
    Tests::CScratchDirectory m_Directory;
};

// A console look that tells when it is destroyed.
class CLastWordLook : public Console::ILook
{
public:
    // The callback runs inside the destructor, so it must not throw, and what it captures by
    // reference has to outlive the look.
    explicit CLastWordLook(std::function<void()> lastWord) : m_LastWord(std::move(lastWord)) {}
    ~CLastWordLook() override { m_LastWord(); }

    void Update() override {}
    void Draw() const override {}
    void Show(bool) override {}
    void CommandCalled(const std::string&) override {}
    void TextChanged(const std::string&) override {}
    void Error(const std::string&) override {}

private:
    std::function<void()> m_LastWord;
};

} // namespace

TEST_F(RootLifecycle, ConstructionAndShutdownFollowTheirOrder)
{
    // The first call builds the root, with its managers and plug-ins; the call two lines down gets
    // the same root back to shut it down.
    CRoot::Instance();
    EXPECT_TRUE(CFontManager::IsCreated());
    CRoot::Instance().Shutdown();
    EXPECT_FALSE(CFontManager::IsCreated());
    // The whole list is compared, so one entry more, fewer or in another place fails the test. The
    // libraries go in the reverse of their loading, and both outlast the resource and media
    // managers.
    const std::vector<std::string> expected = {
        "--> Create ResourceManager",
        "--> Create MediaManager",
        "Loading library OrnaTerminalServices.dll",
        "Loading library GLBackend.dll",
        "GLBackend started",
        "<-- Destroy ResourceManager",
        "<-- Destroy MediaManager",
        "GLBackend stopped",
        "Unloading library GLBackend.dll",
        "Unloading library OrnaTerminalServices.dll",
        "<-- Shutdown Root",
    };
    EXPECT_EQ(expected, LogEntries("orna.log"));
    const std::vector<std::string> lines = Tests::ReadLines("orna.log");
    EXPECT_EQ(std::string(45, '='), lines.back()) << "the footer closes the log";
}

TEST_F(RootLifecycle, FontManagerGoesRightAfterTheConsoleWithItsAtlases)
{
    // Declared before the render system and therefore destroyed after it: the entry that the
    // render system logs in its destructor still finds a logger. It is an optional because the
    // capture may only begin after the shutdown, whose entries have to reach orna.log.
    std::optional<Tests::CLogCapture> afterShutdown;
    Tests::CRecordingRenderSystem renderSystem;
    CRoot& root = CRoot::Instance();
    root.SetRenderSystem(&renderSystem);
    CFontManager::Instance().LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Font", 12);
    bool fontsOutlivedTheConsole = false;
    // The look is destroyed along with the console, during the shutdown, and its callback notes
    // whether the font manager still exists at that moment. The flag starts as false, so a look
    // that is not destroyed by then fails the test too.
    CConsole::Instance().ChangeLook(new CLastWordLook([&] { fontsOutlivedTheConsole = CFontManager::IsCreated(); }));
    root.Shutdown();
    // The render system logs its own shutdown when it goes.
    afterShutdown.emplace();

    EXPECT_TRUE(fontsOutlivedTheConsole);
    const std::vector<std::string> entries = LogEntries("orna.log");
    EXPECT_EQ(entries.end(),
              std::find(entries.begin(), entries.end(), "WARNING - Some resources have not been released :"))
        << "the atlas texture is released before the resource manager goes";
}

TEST_F(RootLifecycle, ANewRootAfterShutdownStartsAFreshLog)
{
    CRoot::Instance().Shutdown();
    // Both roots do the same work and so log the same number of lines. Had the second one appended
    // to the file, the count would be about twice as high.
    const std::size_t lines = Tests::ReadLines("orna.log").size();
    CRoot::Instance().Shutdown();
    EXPECT_EQ(lines, Tests::ReadLines("orna.log").size()) << "truncated, not appended";
}

TEST_F(RootLifecycle, PluginsStopInTheReverseOfTheirLoadOrder)
{
    CRoot& root = CRoot::Instance();
    root.LoadPlugin("OrnaTestPluginA.dll");
    root.LoadPlugin("OrnaTestPluginB.dll");
    {
        // The capture lives in its own block so that it ends before a file logger is installed for
        // the shutdown.
        Tests::CLogCapture log;
        root.UnloadPlugins();
        // GLBackend comes last because the root loaded it during its construction, before A and B.
        // OrnaTerminalServices is not in the list: UnloadPlugins leaves it loaded, and it goes
        // with the root's shutdown.
        const std::vector<std::string> expected = {
            "PluginB stopped",   "Unloading library OrnaTestPluginB.dll",
            "PluginA stopped",   "Unloading library OrnaTestPluginA.dll",
            "GLBackend stopped", "Unloading library GLBackend.dll",
        };
        EXPECT_EQ(expected, log.Entries());
        log.Clear();
        root.UnloadPlugins();
        EXPECT_TRUE(log.Entries().empty()) << "a second call does nothing";
    }
    // The shutdown writes log entries of its own, so a logger is put in place first.
    ILogger::SetLogger(new CLoggerFile("orna.log"));
    root.Shutdown();
}

TEST_F(RootLifecycle, PluginWithoutStartStaysLoadedAndStopsAtShutdown)
{
    CRoot& root = CRoot::Instance();
    try
    {
        // The library is loaded before its start function is looked up, and the failed lookup does
        // not unload it again. That is why the shutdown below still stops and unloads it.
        root.LoadPlugin("OrnaTestPluginNoStart.dll");
        FAIL() << "no exception";
    }
    catch (const CDynLibError& e)
    {
        // Comparing with find() == 0 checks only the beginning of the text, which ends just before
        // the line number, so moving code in the root does not break the test.
        EXPECT_EQ(0u, std::string(e.what()).find("EXCEPTION CDynLibError in CRoot::LoadPlugin\n"
                                                 "Error in the library 'OrnaTestPluginNoStart.dll'\n"
                                                 "Cannot find symbol dllStartPlugin\nFile: 'OrnaRoot' Line: "));
    }
    // A plug-in without a stop function raises nothing, neither here nor at shutdown: its only
    // entry in the expected tail is the unloading.
    root.LoadPlugin("OrnaTestPluginNoStop.dll");
    root.Shutdown();

    const std::vector<std::string> entries = LogEntries("orna.log");
    // Only the last seven entries are compared; those of the start-up and of the exception come
    // before them.
    const std::vector<std::string> tail(entries.end() - 7, entries.end());
    const std::vector<std::string> expected = {
        "Unloading library OrnaTestPluginNoStop.dll",
        "PluginNoStart stopped",
        "Unloading library OrnaTestPluginNoStart.dll",
        "GLBackend stopped",
        "Unloading library GLBackend.dll",
        "Unloading library OrnaTerminalServices.dll",
        "<-- Shutdown Root",
    };
    EXPECT_EQ(expected, tail);
}

TEST_F(RootLifecycle, MissingLibraryGivesTheSystemTextAndRegistersNothing)
{
    CRoot& root = CRoot::Instance();
    Tests::CLogCapture log;
    try
    {
        CDynLibManager::Instance().Load("OrnaMissing.dll");
        FAIL() << "no exception";
    }
    catch (const CDynLibError& e)
    {
        const std::string text = e.what();
        EXPECT_EQ(0u, text.find("EXCEPTION CDynLibError in CDynLib::Load\nError in the library 'OrnaMissing.dll'\n"
                                "Could not load dynamic library OrnaMissing.dll\nSystem Error: libOrnaMissing.so: "
                                "cannot open shared object file"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\nFile: 'OrnaDynLib' Line: "));
    }
    // One entry for the attempt and one for the exception. The assertion ends the test on another
    // count, before the entries are indexed.
    ASSERT_EQ(2u, log.Entries().size());
    EXPECT_EQ("Loading library OrnaMissing.dll", log.Entries()[0]);
    // The log holds the exception on a single line, with an arrow where what() has a line break.
    EXPECT_EQ(0u, log.Entries()[1].find("EXCEPTION CDynLibError in CDynLib::Load --> Error in the library "
                                        "'OrnaMissing.dll' (OrnaDynLib, L"));
    root.Shutdown();
}

TEST_F(RootLifecycle, SameLibraryLoadedTwiceGivesTwoObjectsBothUnloaded)
{
    CRoot& root = CRoot::Instance();
    CDynLib* first = CDynLibManager::Instance().Load("OrnaTestPluginA.dll");
    CDynLib* second = CDynLibManager::Instance().Load("OrnaTestPluginA.dll");
    // The manager does not share an object between loads of the same name, so each load needs an
    // unloading of its own.
    EXPECT_NE(first, second);
    EXPECT_NE(nullptr, second->GetSymbol("dllStartPlugin"));
    // An unknown symbol gives null and no exception; it is LoadPlugin that turns a missing start
    // function into an error.
    EXPECT_EQ(nullptr, second->GetSymbol("NoSuchSymbol"));
    CDynLibManager::Instance().Unload(first);
    root.Shutdown();
    const std::vector<std::string> entries = LogEntries("orna.log");
    // One entry comes from the explicit Unload, the other from the shutdown.
    EXPECT_EQ(2, std::count(entries.begin(), entries.end(), "Unloading library OrnaTestPluginA.dll"))
        << "the second copy is unloaded with the manager";
}

TEST_F(RootLifecycle, UnloadingALibraryThatIsNotLoadedRaises)
{
    Tests::CLogCapture log;
    const struct
    {
        const char* Case;
        int Loads;
        int UnloadsBefore;
    } cases[] = {{"never loaded", 0, 0}, {"unloaded already", 1, 1}};
    for (const auto& c : cases)
    {
        // Each case starts with a new object, used directly without the manager. The second case
        // loads and unloads once, so that the Unload under test is the second.
        CDynLib library("OrnaTestPluginA.dll");
        for (int i = 0; i < c.Loads; ++i)
            library.Load();
        for (int i = 0; i < c.UnloadsBefore; ++i)
            library.Unload();
        try
        {
            library.Unload();
            // Unlike FAIL, this does not leave the function, so the remaining case still runs.
            ADD_FAILURE() << c.Case << ": no exception";
        }
        catch (const CDynLibError& e)
        {
            EXPECT_EQ(0u, std::string(e.what()).find("EXCEPTION CDynLibError in CDynLib::Unload\n"
                                                     "Error in the library 'OrnaTestPluginA.dll'\n"
                                                     "Could not unload dynamic library OrnaTestPluginA.dll\n"
                                                     "System Error: the library is not loaded\n"))
                << c.Case << ": " << e.what();
        }
        EXPECT_EQ(nullptr, library.GetSymbol("dllStartPlugin")) << c.Case;
    }
}

TEST_F(RootLifecycle, ConstructionThatCannotOpenTheLogLeavesTheApplicationsLogger)
{
    // A directory of that name cannot be opened as a file for writing, which makes the log's
    // opening fail inside the root's constructor.
    std::filesystem::create_directory("orna.log");
    const std::terminate_handler before = std::get_terminate();
    Tests::CLogCapture applicationLog;
    EXPECT_THROW(CRoot::Instance(), CLoadingFailed);

    EXPECT_FALSE(CRoot::IsCreated());
    EXPECT_FALSE(CDynLibManager::IsCreated());
    EXPECT_EQ(before, std::get_terminate()) << "the root's terminate handler stays installed";
    ASSERT_TRUE(ILogger::IsInstalled()) << "the application's logger was destroyed";
    // Drops whatever the failed construction logged, so that the comparison sees just the one
    // entry that follows.
    applicationLog.Clear();
    ILogger::Log("after");
    EXPECT_EQ(std::vector<std::string>{"after"}, applicationLog.Entries());
}

TEST_F(RootLifecycle, PlatformLibraryNamesMapToTheSystemsFileNames)
{
    // A .dll ending in either case becomes .so, backslashes become slashes, and lib goes before
    // the file name, not before the folder: plugins\GL.DLL gives plugins/libGL.so. A name without
    // that ending stays as it is.
    EXPECT_EQ("libGLBackend.so", PlatformLibraryName("GLBackend.dll"));
    EXPECT_EQ("plugins/libGL.so", PlatformLibraryName("plugins\\GL.DLL"));
    EXPECT_EQ("libOther.so.2", PlatformLibraryName("libOther.so.2"));
    EXPECT_EQ("/opt/x/libY.so", PlatformLibraryName("/opt/x/Y.dll"));
}

TEST_F(RootLifecycle, UncaughtFailuresShowTheirMessageShutDownAndExitWithMinusOne)
{
    const struct
    {
        const char* Mode;
        const char* Message;
    } cases[] = {
        {"engine", "ERROR DIALOG: EXCEPTION CLoadingFailed in CProbe::Run\nError in the load of 'lost.bmp'\nGone\n"
                   "File: 'TerminateProbe' Line: "},
        {"standard", "ERROR DIALOG: plain failure\n"},
        {"none", "ERROR DIALOG: Unknown\n"},
    };
    for (const auto& c : cases)
    {
        // The failure ends the process it happens in, so it has to happen in a child. An exit
        // status keeps eight bits, which turns -1 into 255.
        const Tests::TProgramResult result = Tests::RunProgram(ORNA_TERMINATE_PROBE, {c.Mode});
        EXPECT_EQ(255, result.ExitStatus) << c.Mode;
        EXPECT_NE(std::string::npos, result.Output.find(c.Message)) << result.Output;
        const std::vector<std::string> entries = LogEntries("orna.log");
        ASSERT_FALSE(entries.empty()) << c.Mode;
        // The shutdown entry at the end of the child's log shows that the root was shut down
        // before the process ended.
        EXPECT_EQ("<-- Shutdown Root", entries.back()) << c.Mode;
    }
}
