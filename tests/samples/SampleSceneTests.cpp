// The four sample programs end to end: each runs as its own process, shows its scene and its overlay texts,
// answers the console typed on the keyboard, and ends with Escape after shutting the engine down.
#include "OrnaTestX11.h"
#include "SampleRun.h"
#include "SampleScreen.h"

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Orna::Tests {

namespace {

// The window appears and draws its first frames (slower under the sanitizers).
const double START_SECONDS = 20;
// What a key or a command changes shows on the screen.
const double CHANGE_SECONDS = 5;
// The program has ended after Escape.
const double EXIT_SECONDS = 10;

const CColor BLACK(0, 0, 0);
const CColor WHITE(255, 255, 255);
const CColor GREY(150, 150, 150);

// Where the window shows what, besides the regions every sample test knows.
constexpr TRegion MOVING_SCENE = {160, 120, 320, 260};
constexpr TRegion INFORMATION_TEXT = {470, 415, 160, 55};
// Where a text created at (0, 0) would stay if it was not aligned.
constexpr TRegion TOP_LEFT = {0, 0, 150, 80};
constexpr TRegion TOP_CORNERS[] = {{0, 0, 30, 30}, {610, 0, 30, 30}};
// Both sides of the window at the height of the fully dropped console panel, and just below it.
constexpr TRegion PANEL_SIDES[] = {{0, 0, 40, 160}, {600, 0, 40, 160}};
constexpr TRegion BELOW_PANEL_SIDES[] = {{0, 162, 40, 38}, {600, 162, 40, 38}};
// ShaderDemo's two copies, between the console panel and the overlay texts.
constexpr TRegion FIXED_COPY = {0, 165, 320, 215};
constexpr TRegion SHADED_COPY = {320, 165, 320, 215};

TPixelTest IsNot(CColor background)
{
    return [test = IsNear(background, 8)](CColor pixel) { return !test(pixel); };
}

// A part of what the scene must show: at least a share of a region in pixels that pass a test.
struct TSceneCheck
{
    const char* What;
    TRegion Region;
    TPixelTest Test;
    double MinimumShare;
};

struct TSample
{
    const char* Program;
    const char* Title;
    CColor ClearColor;
    CColor TextColor; // of the overlay texts
    bool HasInformationText;
    std::vector<TSceneCheck> Scene;
};

const TSample CUBE_DEMO = {
    "CubeDemo",
    "ORNA Sample: RotateCube",
    BLACK,
    WHITE,
    false,
    {{"the cube covering the centre", CENTRE, IsNot(BLACK), 0.99},
     {"the cube's saturated vertex colours", CENTRE, IsSaturated, 0.5}},
};
const TSample TEXTURE_DEMO = {
    "TextureDemo",
    "ORNA Sample: TextureMapping",
    BLACK,
    WHITE,
    false,
    {
        {"the red bricks of the wall texture", CENTRE, IsReddish, 0.7},
    },
};
const TSample MODEL_DEMO = {
    "ModelDemo",
    "ORNA Sample: ModelLoader",
    BLACK,
    WHITE,
    true,
    {{"the model covering the centre", CENTRE, IsNot(BLACK), 0.9},
     {"the warm colours of the model's skin", CENTRE, IsWarm, 0.4}},
};
const TSample SHADER_DEMO = {
    "ShaderDemo",
    "ORNA Sample: CgShaders",
    GREY,
    BLACK,
    true,
    {{"the grey background", TOP_LEFT, IsNear(GREY, 2), 1},
     {"the fixed-pipeline copy on the left", FIXED_COPY, IsNot(GREY), 0.05},
     {"the shaded copy on the right", SHADED_COPY, IsNot(GREY), 0.05}},
};

void PrintTo(const TSample& sample, std::ostream* out)
{
    *out << sample.Program;
}

testing::AssertionResult ShowsScene(const TSample& sample, const CFrame& frame)
{
    for (const TSceneCheck& check : sample.Scene)
    {
        const double share = PixelShare(frame, check.Region, check.Test);
        if (share < check.MinimumShare)
            return testing::AssertionFailure() << "the window does not show " << check.What << " (" << share * 100
                                               << "% of its region, less than " << check.MinimumShare * 100 << "%)";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult ShowsOverlay(const TSample& sample, const CFrame& frame)
{
    const TPixelTest text = IsNear(sample.TextColor, 25);
    if (CountPixels(frame, STATISTICS_TEXT, text) < 100)
        return testing::AssertionFailure() << "no statistics text at the bottom left";
    if (CountPixels(frame, TOP_LEFT, text) > 0)
        return testing::AssertionFailure() << "text at the top left, where no text belongs";
    const unsigned int information = CountPixels(frame, INFORMATION_TEXT, text);
    if (sample.HasInformationText && information < 50)
        return testing::AssertionFailure() << "no information text at the bottom right";
    if (!sample.HasInformationText && information > 0)
        return testing::AssertionFailure() << "text at the bottom right, where this sample shows none";
    for (const TRegion& corner : TOP_CORNERS)
    {
        if (testing::AssertionResult cleared = RegionHasColor(frame, corner, sample.ClearColor); !cleared)
            return testing::AssertionFailure()
                   << "a corner of the window is not in the clear colour: " << cleared.message();
    }
    return testing::AssertionSuccess();
}

TCaptureTest HasChangedSince(const CFrame& first)
{
    return [&first](const CFrame& frame) {
        const unsigned int changed = CountChangedPixels(first, frame, MOVING_SCENE, 24);
        if (changed >= MOVING_SCENE.Width * MOVING_SCENE.Height / 100)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the scene does not move: only " << changed << " pixels changed";
    };
}

TCaptureTest ShowsConsolePanel(CColor clearColor)
{
    return [clearColor](const CFrame& frame) {
        for (const TRegion& side : PANEL_SIDES)
        {
            if (CountPixels(frame, side, IsNear(clearColor, 2)) > 0)
                return testing::AssertionFailure() << "the console panel does not cover the top third of the "
                                                      "window at x = "
                                                   << side.Left;
        }
        for (const TRegion& side : BELOW_PANEL_SIDES)
        {
            if (testing::AssertionResult cleared = RegionHasColor(frame, side, clearColor); !cleared)
                return testing::AssertionFailure()
                       << "the console panel reaches below the top third of the window: " << cleared.message();
        }
        return testing::AssertionSuccess();
    };
}

// Runs one sample for a test, and the steps of a user at its keyboard.
class CSampleTest : public testing::Test
{
protected:
    // Starts the sample, with `replacedFiles` of its directory given new contents, and waits until its window
    // shows its scene; `first` receives that first capture.
    void Start(const TSample& sample, CFrame& first, const std::map<std::string, std::string>& replacedFiles = {})
    {
        m_Sample = &sample;
        m_Run = std::make_unique<CSampleRun>(sample.Program, std::vector<std::string>{}, replacedFiles);
        ASSERT_TRUE(WaitUntil([&] { return WindowExists(sample.Title); }, START_SECONDS))
            << "no window titled \"" << sample.Title << "\"";
        ASSERT_TRUE(
            WaitForCapture([&](const CFrame& frame) { return ShowsScene(sample, frame); }, START_SECONDS, &first));
    }

    // F1, then waits until the panel has dropped down.
    void OpenConsole()
    {
        PressKey("F1");
        ASSERT_TRUE(WaitForCapture(ShowsConsolePanel(m_Sample->ClearColor), CHANGE_SECONDS));
    }

    void Submit(const std::string& command)
    {
        TypeText(command);
        PressKey("Return");
    }

    // Types "help ?" and Enter into the open console: the typed line shows in white, then the result in light
    // green.
    void AskForHelp()
    {
        const unsigned int promptPixels = CountPixels(CaptureSampleWindow(), CONSOLE_PANEL, IsWhite);
        TypeText("help ?");
        CFrame typed;
        EXPECT_TRUE(WaitForCapture(HasPixels(CONSOLE_PANEL, IsWhite, promptPixels + 20, "the typed line in white"),
                                   CHANGE_SECONDS, &typed));
        EXPECT_EQ(CountPixels(typed, CONSOLE_PANEL, IsLightGreen), 0u) << "a result shows before Enter";

        PressKey("Return");
        CFrame answered;
        EXPECT_TRUE(WaitForCapture(
            HasPixels(CONSOLE_PANEL, IsLightGreen, 20, "the result \"No help for this command\" in light green"),
            CHANGE_SECONDS, &answered));
        EXPECT_EQ(CountPixels(answered, CONSOLE_PANEL, IsLightRed), 0u) << "help reports an error";
    }

    // Submits a command that must fail: its error shows in light red. `refused` receives the capture that shows
    // it, a frame drawn after the command ran.
    void SubmitFailing(const std::string& command, CFrame& refused)
    {
        Submit(command);
        EXPECT_TRUE(WaitForCapture(HasPixels(CONSOLE_PANEL, IsLightRed, 20, "the error of \"" + command + "\""),
                                   CHANGE_SECONDS, &refused));
    }

    // Escape: the program ends with status 0, its window gone and its log complete.
    void Quit()
    {
        PressKey("Escape");
        ASSERT_TRUE(m_Run->WaitForExit(EXIT_SECONDS)) << "the sample still runs after Escape";
        EXPECT_EQ(m_Run->ExitStatus(), 0);
        EXPECT_FALSE(WindowExists(m_Sample->Title));
        EXPECT_EQ(m_Run->StandardError(), "");
        EXPECT_TRUE(IsCompleteLog(m_Run->LogLines(), m_Sample->Title));
    }

private:
    const TSample* m_Sample = nullptr;
    std::unique_ptr<CSampleRun> m_Run;
};

class SampleProgramTest : public CSampleTest, public testing::WithParamInterface<TSample>
{
};

TEST_P(SampleProgramTest, ShowsItsSceneAndTextsAnswersHelpAndEndsWithEscape)
{
    const TSample& sample = GetParam();
    CFrame first;
    ASSERT_NO_FATAL_FAILURE(Start(sample, first));
    EXPECT_TRUE(WaitForCapture(HasChangedSince(first), CHANGE_SECONDS));
    EXPECT_TRUE(ShowsOverlay(sample, first));

    ASSERT_NO_FATAL_FAILURE(OpenConsole());
    AskForHelp();
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleProgramTest, testing::Values(CUBE_DEMO, TEXTURE_DEMO, MODEL_DEMO, SHADER_DEMO),
                         [](const testing::TestParamInfo<TSample>& info) { return info.param.Program; });

using ModelDemoTest = CSampleTest;

TEST_F(ModelDemoTest, LoadWithOneFileReportsTheParameterErrorAndChangesNothing)
{
    CFrame before;
    ASSERT_NO_FATAL_FAILURE(Start(MODEL_DEMO, before));
    ASSERT_NO_FATAL_FAILURE(OpenConsole());

    Submit("load newcyb.md2");
    CFrame refused;
    EXPECT_TRUE(WaitForCapture(
        HasPixels(CONSOLE_PANEL, IsLightRed, 20, "the error \"Invalid number (or type) of parameters !\" in light red"),
        CHANGE_SECONDS, &refused));
    EXPECT_EQ(CountPixels(refused, CONSOLE_PANEL, IsLightGreen), 0u) << "the refused command shows a result";
    EXPECT_TRUE(WaitForCapture([](const CFrame& frame) { return ShowsScene(MODEL_DEMO, frame); }, CHANGE_SECONDS));
    EXPECT_EQ(CountChangedPixels(before, refused, INFORMATION_TEXT, 0), 0u) << "the information text changed";

    // A command that does replace the model rewrites the information text.
    Submit("loadmodel tekkblade.md2");
    EXPECT_TRUE(WaitForCapture(
        [&](const CFrame& frame) {
            return CountChangedPixels(before, frame, INFORMATION_TEXT, 24) > 0
                       ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << "the information text stays after loadmodel";
        },
        CHANGE_SECONDS));
    Quit();
}

TEST_F(ModelDemoTest, AnimationCommandsListPlayAndStopWithTheInformationTextNamingTheAnimationPlayed)
{
    CFrame before;
    ASSERT_NO_FATAL_FAILURE(Start(MODEL_DEMO, before));
    ASSERT_NO_FATAL_FAILURE(OpenConsole());

    Submit("anims");
    EXPECT_TRUE(WaitForCapture(HasPixels(CONSOLE_PANEL, IsLightGreen, 20, "the list of animations in light green"),
                               CHANGE_SECONDS));
    CFrame refused;
    SubmitFailing("anim walk", refused);
    EXPECT_EQ(CountChangedPixels(before, refused, INFORMATION_TEXT, 0), 0u) << "the information text changed";

    const auto informationText = [&](bool changed) {
        return [&before, changed](const CFrame& frame) {
            if ((CountChangedPixels(before, frame, INFORMATION_TEXT, 24) > 0) == changed)
                return testing::AssertionSuccess();
            return testing::AssertionFailure()
                   << (changed ? "the information text names no animation" : "the information text still changed");
        };
    };
    Submit("anim sway");
    EXPECT_TRUE(WaitForCapture(informationText(true), CHANGE_SECONDS));
    Submit("anim");
    EXPECT_TRUE(WaitForCapture(informationText(false), CHANGE_SECONDS));
    Quit();
}

// How a copy of ShaderDemo's model looks: its pixels (those of its half that are not background) and their
// colours.
struct TCopyLook
{
    unsigned int Pixels = 0;
    double Warm = 0;
    double Cool = 0;
    double Neutral = 0;
    double Luminance = 0;
};

std::ostream& operator<<(std::ostream& out, const TCopyLook& look)
{
    return out << look.Pixels << " pixels, " << look.Warm * 100 << "% warm, " << look.Cool * 100 << "% cool, "
               << look.Neutral * 100 << "% grey, luminance " << look.Luminance;
}

TCopyLook LookOf(const CFrame& frame, const TRegion& region)
{
    TCopyLook look;
    const TPixelTest background = IsNear(GREY, 3);
    ForEachPixel(region, [&](unsigned int x, unsigned int y) {
        const CColor pixel = frame.GetPixel(x, y);
        if (background(pixel))
            return;
        ++look.Pixels;
        look.Warm += IsWarm(pixel);
        look.Cool += IsCool(pixel);
        look.Neutral += IsNeutral(pixel);
        look.Luminance += Luminance(pixel);
    });
    if (look.Pixels > 0)
    {
        look.Warm /= look.Pixels;
        look.Cool /= look.Pixels;
        look.Neutral /= look.Pixels;
        look.Luminance /= look.Pixels;
    }
    return look;
}

// The model's skin as the fixed pipeline draws it: steel greys, black and warm orange, nothing blue.
bool LooksPlain(const TCopyLook& look)
{
    return look.Pixels > 3000 && look.Warm > 0.05 && look.Cool < 0.02;
}

// The colours pulled towards their negative: brighter, the orange turned away from red.
bool LooksInverted(const TCopyLook& shaded, const TCopyLook& fixed)
{
    return shaded.Luminance > fixed.Luminance + 20 && shaded.Warm < fixed.Warm / 2;
}

// Lit from its back by the light direction: mostly in shadow.
bool LooksLitFromBehind(const TCopyLook& shaded, const TCopyLook& fixed)
{
    return shaded.Luminance < fixed.Luminance / 2;
}

// Greys of the brightness of the original colours.
bool LooksGrey(const TCopyLook& shaded, const TCopyLook& fixed)
{
    return shaded.Neutral > 0.95 && std::abs(shaded.Luminance - fixed.Luminance) < 15;
}

bool LooksLikeFixed(const TCopyLook& shaded, const TCopyLook& fixed)
{
    return LooksPlain(shaded) && std::abs(shaded.Luminance - fixed.Luminance) < 12 && shaded.Warm > fixed.Warm / 2 &&
           shaded.Warm < fixed.Warm * 2;
}

struct TShaderPair
{
    const char* Name;
    bool (*Looks)(const TCopyLook& shaded, const TCopyLook& fixed);
    // How long the look may take to show. "negative" pulses between the original colours and their negative
    // with the system clock, every 2 pi seconds from whatever phase: its wait spans a whole pulse.
    double Seconds;
};

const TShaderPair SHADER_PAIRS[] = {
    {"negative", LooksInverted, 8},           {"scale", LooksLitFromBehind, CHANGE_SECONDS},
    {"grey", LooksGrey, CHANGE_SECONDS},      {"simple", LooksLikeFixed, CHANGE_SECONDS},
    {"none", LooksLikeFixed, CHANGE_SECONDS},
};

TCaptureTest ShowsShaderPair(const TShaderPair& pair)
{
    return [&pair](const CFrame& frame) {
        const TCopyLook shaded = LookOf(frame, SHADED_COPY);
        const TCopyLook fixed = LookOf(frame, FIXED_COPY);
        if (LooksPlain(fixed) && pair.Looks(shaded, fixed))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the copies do not show the pair \"" << pair.Name << "\": shaded copy "
                                           << shaded << "; fixed-pipeline copy " << fixed;
    };
}

using ShaderDemoTest = CSampleTest;

TEST_F(ShaderDemoTest, NextCyclesTheShadedCopyThroughTheFivePairsBackToTheFirst)
{
    CFrame first;
    ASSERT_NO_FATAL_FAILURE(Start(SHADER_DEMO, first));
    EXPECT_TRUE(WaitForCapture(ShowsShaderPair(SHADER_PAIRS[0]), SHADER_PAIRS[0].Seconds));
    ASSERT_NO_FATAL_FAILURE(OpenConsole());

    const std::size_t count = std::size(SHADER_PAIRS);
    for (std::size_t step = 1; step <= count; ++step)
    {
        const TShaderPair& pair = SHADER_PAIRS[step % count];
        Submit("next");
        EXPECT_TRUE(WaitForCapture(ShowsShaderPair(pair), pair.Seconds)) << "after " << step << " \"next\"";
    }
    Quit();
}

TEST_F(ShaderDemoTest, PairThatFailsToCompileLeavesTheFixedPipelineUntilAPairLoads)
{
    static const TShaderPair FAILED_PAIR = {"scale, whose pixel program failed", LooksLikeFixed, CHANGE_SECONDS};
    CFrame first;
    ASSERT_NO_FATAL_FAILURE(Start(SHADER_DEMO, first, {{"Shaders/scale.pcg", "this is no pixel program\n"}}));
    ASSERT_NO_FATAL_FAILURE(OpenConsole());

    CFrame refused;
    SubmitFailing("next", refused);
    EXPECT_TRUE(WaitForCapture(ShowsShaderPair(FAILED_PAIR), FAILED_PAIR.Seconds));
    Submit("next");
    EXPECT_TRUE(WaitForCapture(ShowsShaderPair(SHADER_PAIRS[2]), SHADER_PAIRS[2].Seconds)) << "the next pair loads";
    Quit();
}

// A console command whose file fails to load: the scene keeps its model and texture on screen, and the
// information text stays as it was.
struct TFailedLoad
{
    const TSample* Sample;
    const char* Command;
    TCaptureTest ShowsTheMedia; // what the scene shows only with its model and texture in place
};

void PrintTo(const TFailedLoad& load, std::ostream* out)
{
    *out << load.Sample->Program << " \"" << load.Command << "\"";
}

TCaptureTest ShowsScene(const TSample& sample)
{
    return [&sample](const CFrame& frame) { return ShowsScene(sample, frame); };
}

testing::AssertionResult ShowsTexturedFixedCopy(const CFrame& frame)
{
    const TCopyLook fixed = LookOf(frame, FIXED_COPY);
    if (LooksPlain(fixed))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the fixed-pipeline copy is not textured: " << fixed;
}

class FailedLoadTest : public CSampleTest, public testing::WithParamInterface<TFailedLoad>
{
};

TEST_P(FailedLoadTest, KeepsTheSceneAndItsTexts)
{
    const TFailedLoad& load = GetParam();
    CFrame before;
    ASSERT_NO_FATAL_FAILURE(Start(*load.Sample, before));
    ASSERT_NO_FATAL_FAILURE(OpenConsole());

    CFrame refused;
    SubmitFailing(load.Command, refused);
    EXPECT_TRUE(load.ShowsTheMedia(refused));
    EXPECT_EQ(CountChangedPixels(before, refused, INFORMATION_TEXT, 0), 0u) << "the information text changed";
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Samples, FailedLoadTest,
                         testing::Values(TFailedLoad{&MODEL_DEMO, "loadtexture nosuch.tga", ShowsScene(MODEL_DEMO)},
                                         TFailedLoad{&MODEL_DEMO, "loadmodel nosuch.md2", ShowsScene(MODEL_DEMO)},
                                         TFailedLoad{&SHADER_DEMO, "loadtexture nosuch.tga", ShowsTexturedFixedCopy},
                                         TFailedLoad{&TEXTURE_DEMO, "load nosuch.bmp", ShowsScene(TEXTURE_DEMO)}),
                         [](const testing::TestParamInfo<TFailedLoad>& info) {
                             std::string name = std::string(info.param.Sample->Program) + "_" + info.param.Command;
                             for (char& c : name)
                                 if (c == ' ' || c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace

} // namespace Orna::Tests
