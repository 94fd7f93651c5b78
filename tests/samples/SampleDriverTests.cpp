// The driver program on an X display: its commands wait for a running sample's window, photograph it, type into
// its console and end it with Escape, and its "run" does all that to a sample it starts itself.
#include "OrnaTestLog.h"
#include "OrnaTestProcess.h"
#include "OrnaTestX11.h"
#include "SampleRun.h"
#include "SampleScreen.h"

#include <Orna/OrnaImagesLoader.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orna::Tests {

namespace {

const char* const TITLE = "ORNA Sample: RotateCube";
// Upper limits for the waits, not fixed delays: a wait ends as soon as its condition holds.
const double START_SECONDS = 20;
const double CHANGE_SECONDS = 5;
const double EXIT_SECONDS = 10;
// The tolerance also admits pixels that are slightly off white.
const TPixelTest IS_TEXT = IsNear(CColor(255, 255, 255), 25);

TProgramResult Drive(const std::vector<std::string>& arguments)
{
    return RunProgram(ORNA_SAMPLE_DRIVER, arguments);
}

// A region of the sample's window, placed on the whole screen of that size.
TRegion OnScreen(TRegion region, const CVector2<int>& screen)
{
    // Moves the region by the margin of a window centred on the screen: with a screen 200 pixels
    // wider than the window, Left grows by 100. The screen must not be smaller than the window,
    // since the subtraction is unsigned and would wrap.
    region.Left += (static_cast<unsigned int>(screen.x) - SAMPLE_WIDTH) / 2;
    region.Top += (static_cast<unsigned int>(screen.y) - SAMPLE_HEIGHT) / 2;
    return region;
}

TEST(SampleDriverTest, WaitsForTheSamplePhotographsItTypesIntoItsConsoleAndEndsItWithEscape)
{
    CSampleRun run("CubeDemo");
    const TProgramResult waited = Drive({"wait", TITLE, "20"});
    ASSERT_EQ(waited.ExitStatus, 0) << waited.Output;
    // A window can be up before its first frame is drawn. Waiting for the statistics text makes
    // sure that the photographs below show a drawn scene.
    ASSERT_TRUE(WaitForCapture(HasPixels(STATISTICS_TEXT, IS_TEXT, 100, "the statistics text"), START_SECONDS));

    const TProgramResult photographed = Drive({"screenshot", "CubeDemo.png"});
    ASSERT_EQ(photographed.ExitStatus, 0) << photographed.Output;
    CLogCapture log;
    const std::unique_ptr<CImage> picture(CImagesLoader().LoadFromFile("CubeDemo.png"));
    const TScreen screen = QueryScreen();
    const CVector2<int> size(static_cast<int>(screen.Width), static_cast<int>(screen.Height));
    // Without a title the driver photographs the whole screen, so the regions checked in this
    // picture go through OnScreen first.
    ASSERT_EQ(picture->GetSize(), size);
    const CFrame photograph(*picture);
    // The background counts as black here: a single black pixel in the centre means that the cube
    // leaves part of it uncovered.
    EXPECT_EQ(CountPixels(photograph, OnScreen(CENTRE, size), IsNear(CColor(0, 0, 0), 8)), 0u)
        << "the cube does not cover the centre of the window in the picture";
    EXPECT_GE(CountPixels(photograph, OnScreen(STATISTICS_TEXT, size), IS_TEXT), 100u)
        << "no statistics text at the bottom left of the window in the picture";

    // With a title the picture holds the window alone, so the window's regions apply to it without
    // a shift.
    const TProgramResult window = Drive({"screenshot", "Window.png", TITLE});
    ASSERT_EQ(window.ExitStatus, 0) << window.Output;
    const std::unique_ptr<CImage> windowPicture(CImagesLoader().LoadFromFile("Window.png"));
    ASSERT_EQ(windowPicture->GetSize(), CVector2<int>(SAMPLE_WIDTH, SAMPLE_HEIGHT)) << "the window alone";
    EXPECT_GE(CountPixels(CFrame(*windowPicture), STATISTICS_TEXT, IS_TEXT), 100u)
        << "no statistics text at the bottom left of the window's picture";

    // F1 has to come before the text, which is meant for the console.
    EXPECT_EQ(Drive({"key", "F1"}).ExitStatus, 0);
    EXPECT_EQ(Drive({"type", "help ?"}).ExitStatus, 0);
    // The sample reacts in its own time, after the driver has returned, so the panel is polled. A
    // failure here does not stop the test, and Escape is still sent.
    EXPECT_TRUE(WaitForCapture(HasPixels(CONSOLE_PANEL, IsLightGreen, 20, "the console's result in light green"),
                               CHANGE_SECONDS));

    EXPECT_EQ(Drive({"key", "Escape"}).ExitStatus, 0);
    // The exit status below is only meaningful once the process has ended, hence the assertion.
    ASSERT_TRUE(run.WaitForExit(EXIT_SECONDS)) << "the sample still runs after Escape";
    EXPECT_EQ(run.ExitStatus(), 0);
}

TEST(SampleDriverTest, RunPhotographsTheSampleWindowOnTheDisplayAndEndsItWithEscape)
{
    CScratchDirectory scratch;
    // Done before the driver starts, because the relative names picture.png and orna.log are
    // looked up in this copy. The copy comes without an old log, so the one read below was written
    // by this run.
    std::filesystem::current_path(CopyWorkingDirectory("CubeDemo", scratch.Path()));
    SkipLeakChecksOfSamples();
    const TProgramResult run = Drive({"run", SampleProgram("CubeDemo"), TITLE, "1", "picture.png"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Output;

    CLogCapture log;
    const std::unique_ptr<CImage> picture(CImagesLoader().LoadFromFile("picture.png"));
    EXPECT_TRUE(ShowsCubeDemo(CFrame(*picture)));
    EXPECT_TRUE(IsCompleteLog(ReadLines("orna.log"), TITLE));
    EXPECT_FALSE(WindowExists(TITLE));
}

TEST(SampleDriverTest, RefusesWhatItCannotDoWithAStatusAndAMessage)
{
    // Status 1 stands for a well-formed command that fails. Status 2 comes with the usage text,
    // for an unknown command such as "press" or a missing argument as in "key" alone.
    const struct
    {
        std::vector<std::string> Arguments;
        int ExitStatus;
        std::string Message;
    } cases[] = {
        {{"wait", "No Such Window", "0.2"}, 1, "OrnaSampleDriver: no window \"No Such Window\" after 0.2 s\n"},
        {{"screenshot", "none.png", "No Such Window"}, 1, "OrnaSampleDriver: no window \"No Such Window\"\n"},
        {{"key", "NoSuchKey"}, 1, "OrnaSampleDriver: unknown key \"NoSuchKey\"\n"},
        {{"press", "F1"},
         2,
         "usage: OrnaSampleDriver run <program> <title> <seconds> <file.png> | wait <title> <seconds> | "
         "screenshot <file.png> [title] | key <name> | type <text>\n"},
        {{"key"},
         2,
         "usage: OrnaSampleDriver run <program> <title> <seconds> <file.png> | wait <title> <seconds> | "
         "screenshot <file.png> [title] | key <name> | type <text>\n"},
    };
    for (const auto& c : cases)
    {
        const TProgramResult result = Drive(c.Arguments);
        EXPECT_EQ(result.ExitStatus, c.ExitStatus) << c.Arguments[0];
        // The whole output is compared, so any additional line fails the case as well.
        EXPECT_EQ(result.Output, c.Message);
    }
}

} // namespace

} // namespace Orna::Tests
