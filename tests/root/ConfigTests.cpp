#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaRoot.h>
#include <Orna/OrnaXMLConfigFile.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace Orna;
using Tests::CRecordingRenderSystem;

namespace {

class ConfigFile : public testing::Test
{
protected:
    Tests::CScratchDirectory m_Directory;
    Tests::CLogCapture m_Log;
};

class RootConfig : public Tests::CEngineTest
{
};

const std::string DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"Yes\" ?>\n";

} // namespace

TEST_F(ConfigFile, LoadTakesPropertiesOfAnyRootElementLaterOnesWinning)
{
    Tests::WriteFile("c.xml", std::string(DECLARATION) + "<settings>\n"
                                                         "  <property name=\"A\" value=\"1\" />\n"
                                                         "  <other name=\"B\" value=\"2\" />\n"
                                                         "  <property name=\"A\" value=\"3\" />\n"
                                                         "  <property name=\"C\" value=\"\" />\n"
                                                         "  <property value=\"4\" />\n"
                                                         "  <Property name=\"D\" value=\"5\" />\n"
                                                         "</settings>\n");
    CXMLConfigFile config;
    config.GetSettingsMap()["Kept"] = "yes";
    ASSERT_TRUE(config.Load("c.xml"));
    const std::map<std::string, std::string> expected = {{"A", "3"}, {"Kept", "yes"}};
    EXPECT_EQ(expected, config.GetSettingsMap());
    EXPECT_EQ("3", config.GetSetting("A"));
    EXPECT_EQ("", config.GetSetting("C"));
    config.Clear();
    EXPECT_TRUE(config.GetSettingsMap().empty());
}

TEST_F(ConfigFile, UnreadableOrRootlessFilesAreRefusedWithTheirMessage)
{
    Tests::WriteFile("broken.xml", "<properties><property name=");
    Tests::WriteFile("rootless.xml", std::string(DECLARATION) + "<!-- nothing -->\n");
    const struct
    {
        const char* File;
        const char* Entry;
    } cases[] = {
        {"missing.xml", "Cannot open config file \"missing.xml\", default settings will be used !"},
        {"broken.xml", "Cannot open config file \"broken.xml\", default settings will be used !"},
        {"rootless.xml", "Invalid config file \"rootless.xml\" file, default settings will be used !"},
    };
    for (const auto& c : cases)
    {
        m_Log.Clear();
        CXMLConfigFile config;
        EXPECT_FALSE(config.Load(c.File)) << c.File;
        EXPECT_EQ(std::vector<std::string>{c.Entry}, m_Log.Entries());
    }
}

TEST_F(ConfigFile, SaveWritesTheOptionsInNameOrder)
{
    std::map<std::string, _ConfigOption> options;
    options["b"] = {"Beta", "2", {"1", "2"}, false};
    options["a"] = {"Alpha", "1", {}, true};
    ASSERT_TRUE(CXMLConfigFile().Save("saved.xml", options));

    const std::string text = Tests::ReadFile("saved.xml");
    const std::regex expected("<\\?xml version=\"1\\.0\" encoding=\"UTF-8\" standalone=\"Yes\" \\?>\n"
                              "<!-- Orna 0\\.5\\.0 \\(Vinsa\\) -->\n"
                              "<!-- Last save: [0-3][0-9]/[01][0-9]/20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] -->\n"
                              "<properties>\n"
                              "    <property name=\"Alpha\" value=\"1\" />\n"
                              "    <property name=\"Beta\" value=\"2\" />\n"
                              "</properties>\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(ConfigFile, SaveReportsAFileItCannotWrite)
{
    std::filesystem::create_directory("taken.xml");
    EXPECT_FALSE(CXMLConfigFile().Save("taken.xml", {}));
}

TEST_F(RootConfig, SaveThenRestoreSelectsTheRenderSystemAndItsOptions)
{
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
    EXPECT_EQ((std::vector<std::string>{"Color Depth", "Fullscreen", "RenderSystem", "Video Mode"}), names);

    Root().SetRenderSystem(nullptr);
    openGL.SetConfigOption("Video Mode", "320x200");
    Log().Clear();
    ASSERT_TRUE(Root().RestoreConfig());
    EXPECT_EQ(&openGL, Root().GetRenderSystem());
    EXPECT_EQ("800x600", openGL.GetConfigOptions()["Video Mode"].Value);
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
    ASSERT_EQ(1u, Log().Entries().size());
    EXPECT_EQ(0u, Log().Entries()[0].find("WARNING - "));
    EXPECT_FALSE(std::filesystem::exists("config.xml"));
}

TEST_F(RootConfig, SaveIntoAnUnwritableFileIsLogged)
{
    CRecordingRenderSystem openGL("OpenGL");
    Root().SetRenderSystem(&openGL);
    std::filesystem::create_directory("config.xml");
    Log().Clear();
    Root().SaveConfig();
    EXPECT_EQ(std::vector<std::string>{"Cannot save the config file (config.xml) !"}, Log().Entries());
}
