/*
 * Checks how settings travel between an XML file, a configuration object and the root's active
 * render system. The first group loads and saves files directly, the second goes through the
 * root's SaveConfig and RestoreConfig, and the last repeats the save while writing is made to
 * fail. Files are named relative to the working directory, which is a scratch folder, so a test
 * can list it to find leftovers. Log entries are compared as well, since they are how a failed
 * root save is reported; most tests clear the log just before the call they examine.
 */
#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"
#include "OrnaTestLog.h"
#include "OrnaTestProcess.h"
#include "WriteFailures.h"

#include <Orna/OrnaRoot.h>
#include <Orna/OrnaXMLConfigFile.h>

#include <gtest/gtest.h>

#include "internal/ConfigText.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sys/stat.h>

using namespace Orna;
using Tests::CRecordingRenderSystem;

namespace {

class ConfigFile : public testing::Test
{
protected:
    Tests::CScratchDirectory m_Directory;
    Tests::CLogCapture m_Log;
};

// Adds nothing to the engine fixture; it gives these tests their own suite name and a base for the
// parameterised fixture further down.
class RootConfig : public Tests::CEngineTest
{
};

// The names of the working directory's entries, in order.
std::vector<std::string> FolderListing()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified, so the names are sorted to be comparable
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"Yes\" ?>\n";

std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// `depth` elements, each holding the next.
std::string NestedElements(int depth)
{
    // All start tags come first, then all end tags: a depth of 2 gives <a><a></a></a>.
    return Repeated("<a>", depth) + Repeated("</a>", depth);
}

} // namespace

TEST_F(ConfigFile, LoadTakesPropertiesOfAnyRootElementLaterOnesWinning)
{
    // Only A survives from this file, with its later value 3. The others are dropped in turn for a
    // different element name, an empty value, a missing name and a capital letter in the element
    // name.
    Tests::WriteFile("c.xml", std::string(DECLARATION) + "<settings>\n"
                                                         "  <property name=\"A\" value=\"1\" />\n"
                                                         "  <other name=\"B\" value=\"2\" />\n"
                                                         "  <property name=\"A\" value=\"3\" />\n"
                                                         "  <property name=\"C\" value=\"\" />\n"
                                                         "  <property value=\"4\" />\n"
                                                         "  <Property name=\"D\" value=\"5\" />\n"
                                                         "</settings>\n");
    CXMLConfigFile config;
    // A setting present before the load stays, because Load adds to the map without clearing it.
    config.GetSettingsMap()["Kept"] = "yes";
    ASSERT_TRUE(config.Load("c.xml"));
    const std::map<std::string, std::string> expected = {{"A", "3"}, {"Kept", "yes"}};
    EXPECT_EQ(expected, config.GetSettingsMap());
    EXPECT_EQ("3", config.GetSetting("A"));
    // C is not in the map, yet asking for it gives an empty string, so a caller cannot tell a
    // missing setting from an empty one this way.
    EXPECT_EQ("", config.GetSetting("C"));
    config.Clear();
    EXPECT_TRUE(config.GetSettingsMap().empty());
}

TEST_F(ConfigFile, UnreadableRootlessOrUnboundedFilesAreRefusedWithTheirMessageAndAddNothing)
{
    Tests::WriteFile("broken.xml", "<properties><property name=");
    Tests::WriteFile("rootless.xml", std::string(DECLARATION) + "<!-- nothing -->\n");
    std::filesystem::create_directory("folder.xml");
    // Opening a named pipe for reading normally blocks until something opens it for writing. The
    // loader has to look at the kind of file first, or this test would hang.
    ASSERT_EQ(0, mkfifo("pipe.xml", 0644));
    Tests::WriteFile("nested.xml", NestedElements(50000));
    // The spaces alone use up the whole byte limit, and the surrounding tags push the file past
    // it.
    Tests::WriteFile("long.xml", "<properties>" + std::string(Config::MAX_CONFIG_BYTES, ' ') + "</properties>");
    const auto cannotOpen = [](const std::string& file) {
        return "Cannot open config file \"" + file + "\", default settings will be used !";
    };
    const auto refused = [](const std::string& file, const std::string& reason) {
        return "WARNING - Config file \"" + file + "\" is refused: " + reason;
    };
    // A file refused for its kind or size logs the reason first and the general message second. A
    // missing or malformed file logs the general message alone, and one without a root element has
    // a message of its own.
    const struct
    {
        std::string File;
        std::vector<std::string> Entries;
    } cases[] = {
        {"missing.xml", {cannotOpen("missing.xml")}},
        {"broken.xml", {cannotOpen("broken.xml")}},
        {"rootless.xml", {"Invalid config file \"rootless.xml\" file, default settings will be used !"}},
        {"folder.xml", {refused("folder.xml", "it is not a regular file"), cannotOpen("folder.xml")}},
        {"pipe.xml", {refused("pipe.xml", "it is not a regular file"), cannotOpen("pipe.xml")}},
        {"nested.xml",
         {refused("nested.xml", "it holds more than 256 elements that are not empty"), cannotOpen("nested.xml")}},
        {"long.xml", {refused("long.xml", "it holds more than 1048576 bytes"), cannotOpen("long.xml")}},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        CXMLConfigFile config;
        // Set beforehand to show that a failed load neither clears the map nor leaves part of the
        // file in it.
        config.GetSettingsMap()["Kept"] = "yes";
        EXPECT_FALSE(config.Load(c.File)) << c.File;
        EXPECT_EQ(c.Entries, m_Log.Entries());
        EXPECT_EQ((std::map<std::string, std::string>{{"Kept", "yes"}}), config.GetSettingsMap()) << c.File;
    }
}

TEST_F(ConfigFile, TheBoundsLeaveRoomForFarMoreThanAConfigurationHolds)
{
    // Each line takes about 42 bytes, so 5000 of them stay near 210 KB, well below the limit of
    // 1048576. They close themselves and thus do not count as elements that are not empty.
    std::string properties;
    for (int i = 0; i < 5000; ++i)
        properties += "<property name=\"Option " + std::to_string(i) + "\" value=\"x\" />\n";
    // The limit of 256 is inclusive, and two cases land exactly on it: 256 nested elements, and
    // 255 properties with end tags plus their root. Those 255 share one name, so a single setting
    // remains.
    const struct
    {
        const char* Case;
        std::string Text;
        std::size_t Settings;
    } cases[] = {
        {"256 nested elements", NestedElements(256), 0},
        {"5000 empty properties", "<properties>\n" + properties + "</properties>", 5000},
        {"255 properties with end tags in their root",
         "<properties>" + Repeated("<property name=\"a\" value=\"b\"></property>", 255) + "</properties>", 1},
    };
    for (const auto& c : cases)
    {
        Tests::WriteFile("large.xml", c.Text);
        CXMLConfigFile config;
        EXPECT_TRUE(config.Load("large.xml")) << c.Case;
        EXPECT_EQ(c.Settings, config.GetSettingsMap().size()) << c.Case;
    }
}

TEST_F(ConfigFile, SaveWritesTheOptionsInNameOrder)
{
    // The map keys differ from the option names on purpose: the file must show Alpha and Beta,
    // taken from the Name field, in the order of the keys a and b.
    std::map<std::string, _ConfigOption> options;
    options["b"] = {"Beta", "2", {"1", "2"}, false};
    options["a"] = {"Alpha", "1", {}, true};
    ASSERT_TRUE(CXMLConfigFile().Save("saved.xml", options));

    const std::string text = Tests::ReadFile("saved.xml");
    // The save time differs on each run, so only its shape is fixed, as day/month/year and a
    // 24-hour time. regex_match needs the whole text to match, so extra output would fail too.
    const std::regex expected("<\\?xml version=\"1\\.0\" encoding=\"UTF-8\" standalone=\"Yes\" \\?>\n"
                              "<!-- Orna 0\\.5\\.0 \\(Vinsa\\) -->\n"
                              "<!-- Last save: [0-3][0-9]/[01][0-9]/20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] -->\n"
                              "<properties>\n"
                              "    <property name=\"Alpha\" value=\"1\" />\n"
                              "    <property name=\"Beta\" value=\"2\" />\n"
                              "</properties>\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(ConfigFile, SaveLeavesNothingBesideTheFile)
{
    ASSERT_TRUE(CXMLConfigFile().Save("saved.xml", {}));
    // The second save meets an existing file and has to replace it, again without a leftover.
    ASSERT_TRUE(CXMLConfigFile().Save("saved.xml", {}));
    EXPECT_EQ(std::vector<std::string>{"saved.xml"}, FolderListing());
}

TEST_F(ConfigFile, SaveReportsAFileItCannotWrite)
{
    // A folder of that name blocks the write even for a user whom file permissions would not stop.
    std::filesystem::create_directory("taken.xml");
    EXPECT_FALSE(CXMLConfigFile().Save("taken.xml", {}));
}

TEST_F(RootConfig, SaveThenRestoreSelectsTheRenderSystemAndItsOptions)
{
    // Two systems are registered, with the wanted one second, so that restoring has to pick by
    // name and not take the first.
    CRecordingRenderSystem other("Other"), openGL("OpenGL");
    Root().AddRenderSystem(&other);
    Root().AddRenderSystem(&openGL);
    Root().SetRenderSystem(&openGL);
    openGL.SetConfigOption("Video Mode", "800x600");
    Log().Clear();
    Root().SaveConfig();
    EXPECT_EQ(std::vector<std::string>{"Config file saved : config.xml"}, Log().Entries());

    CXMLConfigFile saved;
    ASSERT_TRUE(saved.Load("config.xml"));
    std::vector<std::string> names;
    for (const auto& [name, value] : saved.GetSettingsMap())
        names.push_back(name);
    // The file holds the three options of the active system plus one entry for its name. They come
    // back sorted because the settings are kept in a map.
    EXPECT_EQ((std::vector<std::string>{"Color Depth", "Fullscreen", "RenderSystem", "Video Mode"}), names);

    // Both the selection and the option are changed after saving, so the checks below can pass
    // only if the restore brings them back.
    Root().SetRenderSystem(nullptr);
    openGL.SetConfigOption("Video Mode", "320x200");
    Log().Clear();
    ASSERT_TRUE(Root().RestoreConfig());
    EXPECT_EQ(&openGL, Root().GetRenderSystem());
    EXPECT_EQ("800x600", openGL.GetConfigOptions()["Video Mode"].Value);
    // The rule of 38 dashes is as long as the heading above it. The settings follow in name order.
    const std::vector<std::string> expected = {
        "Load of the config file (config.xml) :",
        std::string(38, '-'),
        "* Color Depth = 32",
        "* Fullscreen = no",
        "* RenderSystem = OpenGL",
        "* Video Mode = 800x600",
    };
    EXPECT_EQ(expected, Log().Entries());
}

TEST_F(RootConfig, RestoreWithoutAKnownRenderSystemChangesNothing)
{
    CRecordingRenderSystem openGL("OpenGL");
    Root().AddRenderSystem(&openGL);
    // The first case names a system that is not registered, the second names none at all. In both,
    // the restore stops after the heading and its rule, before any option is applied.
    const struct
    {
        const char* Properties;
        std::size_t Entries;
    } cases[] = {
        {"<property name=\"RenderSystem\" value=\"Direct3D9\" />", 2},
        {"<property name=\"Video Mode\" value=\"800x600\" />", 2},
    };
    for (const auto& c : cases)
    {
        Tests::WriteFile("config.xml", std::string("<properties>") + c.Properties + "</properties>");
        Log().Clear();
        EXPECT_FALSE(Root().RestoreConfig()) << c.Properties;
        EXPECT_EQ(c.Entries, Log().Entries().size()) << "the two header entries only";
        EXPECT_EQ(nullptr, Root().GetRenderSystem());
        EXPECT_EQ("640x480", openGL.GetConfigOptions()["Video Mode"].Value);
    }
    std::filesystem::remove("config.xml");
    EXPECT_FALSE(Root().RestoreConfig());
}

TEST_F(RootConfig, RestoreSkipsNullRenderSystemsInTheList)
{
    CRecordingRenderSystem openGL("OpenGL");
    // The null entry goes in first, so the search has to step over it before it reaches OpenGL.
    Root().AddRenderSystem(nullptr);
    Root().AddRenderSystem(&openGL);
    Tests::WriteFile("config.xml", "<properties><property name=\"RenderSystem\" value=\"OpenGL\" /></properties>");
    EXPECT_TRUE(Root().RestoreConfig());
    EXPECT_EQ(&openGL, Root().GetRenderSystem());
}

TEST_F(RootConfig, RestoreSkipsOptionsTheRenderSystemDoesNotHave)
{
    CRecordingRenderSystem openGL("OpenGL");
    Root().AddRenderSystem(&openGL);
    Tests::WriteFile("config.xml", "<properties><property name=\"RenderSystem\" value=\"OpenGL\" />"
                                   "<property name=\"Gamma\" value=\"2\" /></properties>");
    Log().Clear();
    ASSERT_TRUE(Root().RestoreConfig());
    // The complaint about Gamma comes from the render system, although Gamma sorts before
    // RenderSystem: the system is looked up before the settings are walked. An unknown option does
    // not make the restore fail, and it is still listed.
    const std::vector<std::string> expected = {
        "Load of the config file (config.xml) :",
        std::string(38, '-'),
        "Option named \"Gamma\" does not exist !",
        "* Gamma = 2",
        "* RenderSystem = OpenGL",
    };
    EXPECT_EQ(expected, Log().Entries());
}

TEST_F(RootConfig, SaveWithoutActiveRenderSystemWarnsAndWritesNothing)
{
    Log().Clear();
    Root().SaveConfig();
    // An assertion rather than an expectation, because the next line reads the first entry.
    ASSERT_EQ(1u, Log().Entries().size());
    EXPECT_EQ(0u, Log().Entries()[0].find("WARNING - "));
    EXPECT_FALSE(std::filesystem::exists("config.xml"));
}

TEST_F(RootConfig, SaveIntoAnUnwritableFileIsLogged)
{
    CRecordingRenderSystem openGL("OpenGL");
    // The system is made active without being added to the root's list; saving needs just the
    // active one.
    Root().SetRenderSystem(&openGL);
    std::filesystem::create_directory("config.xml");
    Log().Clear();
    Root().SaveConfig();
    EXPECT_EQ(std::vector<std::string>{"Cannot save the config file (config.xml) !"}, Log().Entries());
}

TEST_F(RootConfig, RestoreOfAFileNestedTooDeepKeepsTheDefaultsAndTheFile)
{
    CRecordingRenderSystem openGL("OpenGL");
    Root().AddRenderSystem(&openGL);
    // The usable settings stand in front of the deep nesting, so a loader that applied what it had
    // read before giving up would be caught by the checks below.
    const std::string nested = "<properties><property name=\"RenderSystem\" value=\"OpenGL\" /><property "
                               "name=\"Video Mode\" value=\"800x600\" />" +
                               NestedElements(50000) + "</properties>";
    Tests::WriteFile("config.xml", nested);
    Log().Clear();
    EXPECT_FALSE(Root().RestoreConfig());
    EXPECT_EQ(nullptr, Root().GetRenderSystem());
    EXPECT_EQ("640x480", openGL.GetConfigOptions()["Video Mode"].Value);
    ASSERT_EQ(2u, Log().Entries().size());
    EXPECT_EQ(0u, Log().Entries()[0].find("WARNING - Config file \"config.xml\" is refused: "));
    // The refused file must keep its bytes, so that its owner can still repair it.
    EXPECT_EQ(nested, Tests::ReadFile("config.xml"));
}

namespace {

// A way for the writes of the save to fail, set up in the child process that saves.
struct TWriteFailure
{
    const char* Name;
    bool KeepsAnOldFile; // config.xml holds an earlier configuration; otherwise a folder stands in its place
    // Returns an empty string once the failure is in place, or the reason why it cannot be
    // arranged here, in which case the test is skipped.
    std::string (*SetUp)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const TWriteFailure& failure, std::ostream* out)
{
    *out << failure.Name;
}

// What a folder holds: each entry's name and, for a file, its bytes.
std::map<std::string, std::string> FolderContents()
{
    std::map<std::string, std::string> contents;
    for (const std::string& name : FolderListing())
        contents[name] = std::filesystem::is_regular_file(name) ? Tests::ReadFile(name) : "(folder)";
    return contents;
}

// What differs between two looks at a folder, or the empty string.
std::string FolderChanges(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after)
{
    // The first pass finds entries that vanished or changed, the second finds new ones. An old
    // file of 74 bytes that was cut to nothing reads "config.xml holds 0 bytes instead of its 74;
    // ".
    std::string changes;
    for (const auto& [name, contents] : before)
    {
        const auto now = after.find(name);
        if (now == after.end())
            changes += name + " is gone; ";
        else if (now->second != contents)
            changes += name + " holds " + std::to_string(now->second.size()) + " bytes instead of its " +
                       std::to_string(contents.size()) + "; ";
    }
    for (const auto& [name, contents] : after)
        if (!before.count(name))
            changes += name + " is left beside it; ";
    return changes;
}

class FailingConfigSave : public RootConfig, public testing::WithParamInterface<TWriteFailure>
{
};

TEST_P(FailingConfigSave, ReportsTheFailureAndLeavesTheOldFileAndNoTemporary)
{
    const TWriteFailure& failure = GetParam();
    CRecordingRenderSystem openGL("OpenGL");
    Root().SetRenderSystem(&openGL);
    if (failure.KeepsAnOldFile)
        Tests::WriteFile("config.xml",
                         "<properties><property name=\"RenderSystem\" value=\"Earlier\" /></properties>\n");
    else
        std::filesystem::create_directory("config.xml");

    // The failures alter process-wide state such as the file-size limit, so they are confined to a
    // child. Its findings travel back as text, because a test assertion failing there would not be
    // counted in this process: empty means success, and a leading SKIP means the failure could not
    // be set up.
    const std::string outcome = Tests::RunInChildProcess([&]() -> std::string {
        if (std::string impossible = failure.SetUp(); !impossible.empty())
            return "SKIP " + impossible;
        // Taken after SetUp, so that whatever the setup itself changed in the folder is not blamed
        // on the save.
        const std::map<std::string, std::string> before = FolderContents();
        Log().Clear();
        Root().SaveConfig();
        std::string found;
        if (Log().Entries() != std::vector<std::string>{"Cannot save the config file (config.xml) !"})
            found += "the save is not reported as failed (" + std::to_string(Log().Entries().size()) +
                     " entries: " + (Log().Entries().empty() ? "" : Log().Entries().front()) + "); ";
        // Even a correctly reported failure must leave the folder as it was, so a damaged old file
        // or a stray temporary is added to the findings.
        return found + FolderChanges(before, FolderContents());
    });
    // Searching backwards from position 0 tests for a prefix, and substr(5) removes it. The skip
    // is issued here because GTEST_SKIP returns from the test body.
    if (outcome.rfind("SKIP ", 0) == 0)
        GTEST_SKIP() << "no " << failure.Name << " here: " << outcome.substr(5);
    EXPECT_EQ("", outcome);
}

// A limit of 0 stops the very first byte. The limit of 100 falls inside the opening lines of the
// file, which take 57 + 28 + 40 bytes, so there the write fails after part of the file is out. The
// last case needs no setup, as the test body already creates the folder.
INSTANTIATE_TEST_SUITE_P(
    Config, FailingConfigSave,
    testing::Values(TWriteFailure{"file-size limit of 0", true, [] { return Tests::LimitFileSize(0); }},
                    TWriteFailure{"file-size limit the file reaches", true, [] { return Tests::LimitFileSize(100); }},
                    TWriteFailure{"full device", true, [] { return Tests::MountFullDevice("full", {"config.xml"}); }},
                    TWriteFailure{"folder in the way", false, [] { return std::string(); }}),
    [](const testing::TestParamInfo<TWriteFailure>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "file-size limit of 0" becomes file_size_limit_of_0.
        std::string name = info.param.Name;
        for (char& c : name)
            if (c == ' ' || c == '-')
                c = '_';
        return name;
    });

} // namespace
