// The screen as the sample tests read it: the area of a sample's window, its pixels sorted by what they show,
// and polling for something to appear.
//
// A sample opens a 640 x 480 window centred on the screen; regions are given in the window's coordinates, from
// its top left corner. The console panel covers the top third of the window.
#pragma once

#include "OrnaTestDisplay.h"

#include <Orna/OrnaColor.h>

#include <functional>
#include <string>

namespace Orna::Tests {

constexpr unsigned int SAMPLE_WIDTH = 640;
constexpr unsigned int SAMPLE_HEIGHT = 480;
constexpr TRegion WHOLE_WINDOW = {0, 0, SAMPLE_WIDTH, SAMPLE_HEIGHT};
constexpr TRegion CONSOLE_PANEL = {0, 0, SAMPLE_WIDTH, SAMPLE_HEIGHT / 3};
// Where the samples show what.
constexpr TRegion CENTRE = {270, 190, 100, 100};
constexpr TRegion STATISTICS_TEXT = {10, 385, 160, 85}; // the start of its lines, at the bottom left

// The screen's pixels where the sample's window is (the window's own contents as they are shown).
CFrame CaptureSampleWindow();

using TPixelTest = std::function<bool(CColor)>;

// Calls visit(x, y) for every pixel of the region, row by row.
template <class TVisit>
void ForEachPixel(const TRegion& region, TVisit visit)
{
    for (unsigned int y = region.Top; y < region.Top + region.Height; ++y)
        for (unsigned int x = region.Left; x < region.Left + region.Width; ++x)
            visit(x, y);
}

// How many pixels of the region pass `test`, and which share of the region they are.
unsigned int CountPixels(const CFrame& frame, const TRegion& region, const TPixelTest& test);
double PixelShare(const CFrame& frame, const TRegion& region, const TPixelTest& test);
// How many pixels of the region differ between the two frames by more than `tolerance` in a channel.
unsigned int CountChangedPixels(const CFrame& before, const CFrame& after, const TRegion& region, int tolerance);

// Pixel tests. Text is drawn with coverage blending and older console lines fade, so text colours are
// recognised by their hue and brightness rather than by their exact value.
TPixelTest IsNear(CColor colour, int tolerance);
bool IsSaturated(CColor pixel);  // a strong colour: its channels spread by 60 or more
bool IsReddish(CColor pixel);    // red well above green and blue
bool IsWarm(CColor pixel);       // red well above blue
bool IsCool(CColor pixel);       // blue well above red
bool IsNeutral(CColor pixel);    // a grey: its channels within 12 of each other
bool IsLightGreen(CColor pixel); // the console's results (150, 200, 150)
bool IsLightRed(CColor pixel);   // the console's errors (200, 150, 150)
bool IsWhite(CColor pixel);      // the console's prompt line
int Luminance(CColor pixel);     // the mean of the three channels

using TCaptureTest = std::function<testing::AssertionResult(const CFrame&)>;

// A capture test: at least `minimum` pixels of the region pass `test`; `what` names them in a failure.
TCaptureTest HasPixels(const TRegion& region, const TPixelTest& test, unsigned int minimum, const std::string& what);

// A picture of CubeDemo's window after its first frames: the cube covers the centre and the statistics text shows
// at the bottom left.
testing::AssertionResult ShowsCubeDemo(const CFrame& window);

// Captures the window until `test` accepts a capture or `seconds` have passed; returns the last answer of
// `test`, and the last capture in `last` when one is given.
testing::AssertionResult WaitForCapture(const TCaptureTest& test, double seconds, CFrame* last = nullptr);
// Polls `condition` until it holds or `seconds` have passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition, double seconds);

} // namespace Orna::Tests
