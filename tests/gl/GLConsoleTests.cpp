// The default console look on the OpenGL render system, driven by the keyboard as a user drives it and read back
// frame by frame: the panel drops down and folds up in 400 ms of the engine's timer, and shows the prompt with the
// typed text, results and errors in their colours.
#include "GLScene.h"
#include "OrnaTestDisplay.h"
#include "OrnaTestX11.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaLookDefault.h>
#include <Orna/OrnaMediaManager.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int WIDTH = 320;
const unsigned int HEIGHT = 240;
const unsigned int PANEL_HEIGHT = 120;
const CColor BACKGROUND(0x00, 0x00, 0x40);
const CColor TEXT(255, 255, 255), RESULT(150, 200, 150), ERROR(200, 150, 150);
// The look, telling the test when it was updated and when it was told to show or hide.
class CTimedLook : public Console::CLookDefault
{
public:
    CTimedLook(std::vector<unsigned long>& updates, std::vector<std::size_t>& shows)
        : CLookDefault("Font", CVector2<float>(WIDTH, PANEL_HEIGHT), "ConsoleBG.png", TEXT, RESULT, ERROR),
          m_Updates(updates), m_Shows(shows)
    {
    }

    void Update() override
    {
        m_Updates.push_back(IRenderApp::GetTime());
        CLookDefault::Update();
    }

    // Shown or hidden after that many updates.
    void Show(bool visible) override
    {
        m_Shows.push_back(m_Updates.size());
        CLookDefault::Show(visible);
    }

private:
    std::vector<unsigned long>& m_Updates;
    std::vector<std::size_t>& m_Shows;
};

// The console over an empty scene, updated and drawn every frame as the sample programs do; keeps every frame.
class CConsoleApp : public CTestApp
{
public:
    void OnUpdate() override { CConsole::Instance().Update(); }

    void OnRender() override
    {
        CTestApp::OnRender();
        m_Frames.push_back(LastFrame());
    }

    // Frame j was drawn right after update j.
    std::vector<CFrame> m_Frames;
    std::vector<unsigned long> m_Updates;
    std::vector<std::size_t> m_Shows;

protected:
    void Init() override
    {
        SetUpTextScene(*GetRenderSystem(), WIDTH, HEIGHT, BACKGROUND, 14);
        CImage background(CVector2<int>(8, 8));
        background.Fill(CColor(40, 40, 40));
        CMediaManager::Instance().SaveMediaToFile(&background, CFile("ConsoleBG.png"));
        CConsole::Instance().ChangeLook(new CTimedLook(m_Updates, m_Shows));
    }

    void Draw() override { CConsole::Instance().Draw(); }
};

bool IsBackground(const CColor& pixel)
{
    return std::abs(pixel.GetRed() - BACKGROUND.GetRed()) <= 2 &&
           std::abs(pixel.GetGreen() - BACKGROUND.GetGreen()) <= 2 &&
           std::abs(pixel.GetBlue() - BACKGROUND.GetBlue()) <= 2;
}

// How far down the panel reaches, on a column right of every line.
unsigned int PanelHeight(const CFrame& frame)
{
    unsigned int height = 0;
    while (height < frame.GetHeight() && !IsBackground(frame.GetPixel(WIDTH - 4, height)))
        ++height;
    return height;
}

// The text pixels in a band of rows: bright ones, greenish ones, reddish ones, and the rightmost bright one.
struct TBand
{
    int Bright = 0;
    int Greenish = 0;
    int Reddish = 0;
    int Right = -1;
};

TBand Band(const CFrame& frame, int top, int height)
{
    TBand band;
    for (int y = top; y < top + height; ++y)
    {
        for (unsigned int x = 0; x < frame.GetWidth(); ++x)
        {
            const CColor pixel = frame.GetPixel(x, static_cast<unsigned int>(y));
            const int red = pixel.GetRed(), green = pixel.GetGreen();
            if (red + green < 200)
                continue;
            ++band.Bright;
            band.Right = std::max(band.Right, static_cast<int>(x));
            band.Greenish += green - red > 25;
            band.Reddish += red - green > 25;
        }
    }
    return band;
}

class CGLConsoleTest : public CDisplayTest
{
protected:
    CGLConsoleTest() { OpenWindow(WIDTH, HEIGHT); }
};

} // namespace

TEST_F(CGLConsoleTest, TheKeyboardDropsTheConsoleDownRunsCommandsAndFoldsItUp)
{
    CConsoleApp app;
    CFrame typed, answered;
    const auto script = [&](int frame) {
        switch (frame)
        {
        case 3:
            PressKey("F1");
            break;
        case 40:
            TypeText("ver");
            break;
        case 43:
            typed = app.LastFrame();
            PressKey("Return");
            break;
        case 46:
            TypeText("nope");
            PressKey("Return");
            break;
        case 50:
            answered = app.LastFrame();
            PressKey("F2");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    ASSERT_EQ(90, RunFrames(app, 90, script));
    ASSERT_EQ(2u, app.m_Shows.size()) << "F1, then F2";
    const std::vector<CFrame>& frames = app.m_Frames;
    ASSERT_EQ(frames.size(), app.m_Updates.size());

    // The panel's height follows the progress before the frame's update (the matrix lags a frame), which counts
    // the milliseconds since the update before the key, 1/400 a millisecond: the panel is whole once the progress
    // passes 1 (after 400 ms), and gone once it falls below 0.01 (after 396 ms). Within a few milliseconds of that
    // moment either height is right, as the look reads the timer a moment after the test.
    const std::size_t shown = app.m_Shows[0], hidden = app.m_Shows[1];
    const auto expectHeight = [&](std::size_t j, std::size_t keyUpdate, bool dropping) {
        const double elapsed = static_cast<double>(app.m_Updates[j] - app.m_Updates[keyUpdate - 1]);
        const double before = static_cast<double>(app.m_Updates[j - 1] - app.m_Updates[keyUpdate - 1]) / 400;
        const double moving = (dropping ? std::min(before, 1.0) : std::max(1 - before, 0.0)) * PANEL_HEIGHT;
        const double still = dropping ? PANEL_HEIGHT : 0;
        const double end = dropping ? 400 : 396;
        const double height = PanelHeight(frames[j]);
        if (std::abs(elapsed - end) <= 6)
            EXPECT_TRUE(std::abs(height - moving) <= 3 || std::abs(height - still) <= 3) << "frame " << j;
        else
            EXPECT_NEAR(elapsed > end ? still : moving, height, 3.0) << "frame " << j << ", " << elapsed << " ms";
    };
    for (std::size_t j = 1; j < frames.size(); ++j)
    {
        if (j < shown)
            EXPECT_EQ(0u, PanelHeight(frames[j])) << "frame " << j << ", before F1";
        else
            expectHeight(j, j < hidden ? shown : hidden, j < hidden);
    }
    EXPECT_EQ(0u, PanelHeight(frames.back())) << "folded away";

    // Lines from the bottom of the panel up, one font line apart.
    const int line = static_cast<int>(CFontManager::Instance().GetFontHeight("Font"));
    const int bottom = static_cast<int>(PANEL_HEIGHT) - static_cast<int>(line * 1.3);
    const TBand prompt = Band(answered, bottom, line);
    const TBand error = Band(answered, bottom - line, line);
    const TBand typedNope = Band(answered, bottom - 2 * line, line);
    const TBand result = Band(answered, bottom - 3 * line, line);
    const TBand typedVer = Band(answered, bottom - 4 * line, line);
    EXPECT_GT(Band(typed, bottom, line).Right, prompt.Right + 15) << "the typed text follows the prompt";
    for (const TBand& white : {prompt, typedNope, typedVer})
    {
        EXPECT_GT(white.Bright, 0);
        EXPECT_EQ(0, white.Greenish);
        EXPECT_EQ(0, white.Reddish);
    }
    EXPECT_GT(typedNope.Right, prompt.Right + 15);
    EXPECT_GT(result.Greenish, 20) << "the result line";
    EXPECT_EQ(0, result.Reddish);
    EXPECT_GT(error.Reddish, 20) << "the error line";
    EXPECT_EQ(0, error.Greenish);
    EXPECT_GT(error.Right, result.Right) << "\"Unknown command \"nope\"\" is longer than \"Orna 0.5.0 (Vinsa)\"";
}
