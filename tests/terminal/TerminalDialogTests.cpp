/*
 * Runs the terminal dialogs on string streams: the answers are scripted, and the tests check the
 * chosen render system, its options, the text written and whether config.xml was saved. The
 * fixture supplies the engine and two recording render systems, which a test has to register
 * before it shows the dialog. The error dialog and the timer are tested alone, without an engine.
 */
#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"

#include "TerminalConfigDialog.h"
#include "TerminalErrorDialog.h"
#include "TerminalTimer.h"

#include <Orna/OrnaXMLConfigFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

using namespace Orna;
using Tests::CRecordingRenderSystem;

namespace {

class TerminalDialog : public Tests::CEngineTest
{
protected:
    // Shows the dialog with `answers` typed in; returns its result and keeps what it wrote.
    bool Show(const std::string& answers, bool interactive = true)
    {
        std::istringstream in(answers);
        // Empties the stream first, so that a test which shows the dialog several times compares
        // the text of the last one only.
        m_Output.str("");
        return CTerminalConfigDialog(in, m_Output, interactive).Show();
    }

    void Register(CRecordingRenderSystem& renderSystem) { Root().AddRenderSystem(&renderSystem); }

    std::string VideoMode(CRecordingRenderSystem& renderSystem)
    {
        return renderSystem.GetConfigOptions()["Video Mode"].Value;
    }

    std::ostringstream m_Output;
    CRecordingRenderSystem m_OpenGL{"OpenGL"};
    CRecordingRenderSystem m_Other{"Other"};
};

// Writes config.xml as a dialog would have left it. The render system's name is stored as one more
// option, under the key "RenderSystem".
void SaveConfigNaming(const std::string& renderSystem, const std::string& videoMode)
{
    std::map<std::string, _ConfigOption> options;
    options["RenderSystem"] = {"RenderSystem", renderSystem, {}, false};
    options["Video Mode"] = {"Video Mode", videoMode, {}, false};
    CXMLConfigFile().Save("config.xml", options);
}

} // namespace

TEST_F(TerminalDialog, NotInteractiveTakesTheFirstRenderSystemAsItIs)
{
    Register(m_OpenGL);
    Register(m_Other);
    EXPECT_TRUE(Show("", false));
    EXPECT_EQ(&m_OpenGL, Root().GetRenderSystem());
    EXPECT_EQ("Orna: using the OpenGL render system with its current options\n", m_Output.str());
    EXPECT_FALSE(std::filesystem::exists("config.xml")) << "nothing is saved without a user";
}

TEST_F(TerminalDialog, NotInteractiveAppliesASavedConfiguration)
{
    Register(m_OpenGL);
    Register(m_Other);
    SaveConfigNaming("Other", "1024x768");
    EXPECT_TRUE(Show("", false));
    EXPECT_EQ(&m_Other, Root().GetRenderSystem());
    EXPECT_EQ("1024x768", VideoMode(m_Other));
    EXPECT_EQ("Orna: configuration restored from config.xml\n", m_Output.str());
}

TEST_F(TerminalDialog, WithoutRenderSystemThereIsNothingToConfigure)
{
    for (bool interactive : {false, true})
    {
        EXPECT_FALSE(Show("\n", interactive));
        EXPECT_EQ("Orna: no render system is registered, there is nothing to configure.\n", m_Output.str());
    }
}

TEST_F(TerminalDialog, NullRenderSystemsAreNoChoice)
{
    Root().AddRenderSystem(nullptr);
    EXPECT_FALSE(Show("", false));
    EXPECT_EQ("Orna: no render system is registered, there is nothing to configure.\n", m_Output.str());

    // Null entries take no number: Other is the fourth one added here, yet the list offers it as
    // 2.
    Register(m_OpenGL);
    Root().AddRenderSystem(nullptr);
    Register(m_Other);
    EXPECT_TRUE(Show("", false));
    EXPECT_EQ(&m_OpenGL, Root().GetRenderSystem());
    // Clears the choice made above, so that the next check can only pass through the dialog's own
    // answer.
    Root().SetRenderSystem(nullptr);
    EXPECT_TRUE(Show("2\n\n"));
    EXPECT_EQ(&m_Other, Root().GetRenderSystem());
    EXPECT_NE(std::string::npos, m_Output.str().find("  1) OpenGL\n  2) Other\n"));
}

TEST_F(TerminalDialog, ChoosingAValueByNumberThenConfirmingSavesIt)
{
    Register(m_OpenGL);
    // Option 3 is "Video Mode" (options are listed in name order), its third value "800x600".
    EXPECT_TRUE(Show("3\n3\n\n"));
    EXPECT_EQ(&m_OpenGL, Root().GetRenderSystem());
    EXPECT_EQ("800x600", VideoMode(m_OpenGL));
    CXMLConfigFile saved;
    // With one render system registered the first question is already about its options, so the
    // answers are option 3, value 3 and an empty line to confirm.
    ASSERT_TRUE(saved.Load("config.xml"));
    EXPECT_EQ("800x600", saved.GetSetting("Video Mode"));
    EXPECT_EQ("OpenGL", saved.GetSetting("RenderSystem"));
    EXPECT_NE(std::string::npos, m_Output.str().find("  3) Video Mode = 640x480   (320x200, 640x480, 800x600"));
}

TEST_F(TerminalDialog, WrongAnswersAreAskedAgain)
{
    Register(m_OpenGL);
    // Neither x nor 9 is an option; 3 opens "Video Mode", which has no value 0 or 7; 2 is 640x480
    // and the empty line confirms. A refused answer repeats the same question and does not go back
    // a step.
    EXPECT_TRUE(Show("x\n9\n3\n0\n7\n2\n\n"));
    EXPECT_EQ("640x480", VideoMode(m_OpenGL));
    const std::string output = m_Output.str();
    for (const char* answer : {"Not a choice: x", "Not a choice: 9", "Not a choice: 0", "Not a choice: 7"})
        EXPECT_NE(std::string::npos, output.find(answer)) << answer;
}

TEST_F(TerminalDialog, QuitOrEndOfInputCancels)
{
    Register(m_OpenGL);
    Register(m_Other);
    // Cancels at four points: at the choice of render system, at the list of options, by running
    // out of input at a value, and with no input at all.
    for (const char* answers : {"q\n", "1\nq\n", "1\n3\n", ""})
    {
        EXPECT_FALSE(Show(answers)) << answers;
        EXPECT_FALSE(std::filesystem::exists("config.xml")) << answers;
    }
}

TEST_F(TerminalDialog, SecondRenderSystemChosenByNumber)
{
    Register(m_OpenGL);
    Register(m_Other);
    EXPECT_TRUE(Show("2\n\n"));
    EXPECT_EQ(&m_Other, Root().GetRenderSystem());
}

TEST_F(TerminalDialog, SavedConfigurationIsOfferedFirst)
{
    Register(m_OpenGL);
    Register(m_Other);
    SaveConfigNaming("Other", "1280x1024");
    // The y accepts the saved configuration, the first empty line keeps the render system it
    // named, and the second confirms.
    EXPECT_TRUE(Show("y\n\n\n"));
    EXPECT_EQ(&m_Other, Root().GetRenderSystem()) << "the restored render system is the default choice";
    EXPECT_EQ("1280x1024", VideoMode(m_Other));

    // Puts both back to other values, so that declining with n shows: the default is OpenGL again
    // and Other keeps 640x480 instead of the saved 1280x1024.
    Root().SetRenderSystem(nullptr);
    m_Other.SetConfigOption("Video Mode", "640x480");
    EXPECT_TRUE(Show("n\n\n\n"));
    EXPECT_EQ(&m_OpenGL, Root().GetRenderSystem());
    EXPECT_EQ("640x480", VideoMode(m_Other));
    EXPECT_FALSE(Show("q\n"));
}

TEST(TerminalErrorDialog, FramesTheMessageUnderItsCaption)
{
    std::ostringstream out;
    // The longest line sets the frame's width: 19 characters and a space on each side make 21
    // dashes. Shorter lines are padded to it.
    CTerminalErrorDialog(out).Show("First line\nSecond, longer line");
    EXPECT_EQ("\n"
              "+---------------------+\n"
              "| Orna Exception      |\n"
              "+---------------------+\n"
              "| First line          |\n"
              "| Second, longer line |\n"
              "+---------------------+\n",
              out.str());
}

TEST(TerminalTimer, CountsMillisecondsForwardIn32Bits)
{
    CTerminalTimer timer;
    const unsigned long first = timer.GetTime();
    const unsigned long second = timer.GetTime();
    // The subtraction is taken modulo 2^32, so a wrap between the readings still passes: from
    // 0xFFFFFFFF to 0 is 1. A step back by 1 gives 4294967295 and fails.
    EXPECT_LT(static_cast<std::uint32_t>(second - first), 1000u) << "it never goes back";
    EXPECT_LE(second, 0xFFFFFFFFul);
}
