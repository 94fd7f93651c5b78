/*
 * Captures the sample window's part of the X screen and judges the picture by counting the pixels
 * of a region that pass a colour test. Simple tests on one colour feed the counting functions, and
 * these feed checks of a whole frame that return assertion results. WaitForCapture joins both
 * halves: through WaitUntil it takes a fresh capture for each attempt until the check passes or
 * the time is up. Nothing is kept between captures, as each opens and closes its own display
 * connection.
 */
#include "SampleScreen.h"

#include <X11Remote.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Orna::Tests {

namespace {

const auto POLL_INTERVAL = std::chrono::milliseconds(50);

// Distance between the strongest and the weakest channel: 0 for a pure grey, 110 for (200, 120,
// 90).
int Spread(CColor pixel)
{
    const int channels[] = {pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue()};
    return *std::max_element(channels, channels + 3) - *std::min_element(channels, channels + 3);
}

// A light text colour whose `main` channel stands out by 30 or more above the two others, which are alike.
bool IsLightTint(int main, int other1, int other2)
{
    // With main 200 and others 120 and 130 this passes: the leads are 80 and 70, the others differ
    // by 10. White fails because no channel leads.
    return main >= 150 && main - other1 >= 30 && main - other2 >= 30 && std::abs(other1 - other2) <= 15;
}

} // namespace

CFrame CaptureSampleWindow()
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (!display)
        throw std::runtime_error("the test cannot open the X display");
    const int screen = DefaultScreen(display.get());
    // The window is expected in the middle of the screen: 640 x 480 on a 1280 x 1024 screen starts
    // at (320, 272).
    const int left = (DisplayWidth(display.get(), screen) - static_cast<int>(SAMPLE_WIDTH)) / 2;
    const int top = (DisplayHeight(display.get(), screen) - static_cast<int>(SAMPLE_HEIGHT)) / 2;
    std::vector<unsigned char> pixels;
    if (!X11::ReadScreen(display.get(), {left, top, SAMPLE_WIDTH, SAMPLE_HEIGHT}, pixels))
        throw std::runtime_error("the screen cannot be read");
    return CFrame(CImage(CVector2<int>(SAMPLE_WIDTH, SAMPLE_HEIGHT), PXF_A8R8G8B8, pixels.data()));
}

unsigned int CountPixels(const CFrame& frame, const TRegion& region, const TPixelTest& test)
{
    unsigned int count = 0;
    ForEachPixel(region, [&](unsigned int x, unsigned int y) { count += test(frame.GetPixel(x, y)) ? 1 : 0; });
    return count;
}

double PixelShare(const CFrame& frame, const TRegion& region, const TPixelTest& test)
{
    // The cast comes before the division, since whole numbers would cut each share below 1 to 0.
    // The region must not be empty.
    return static_cast<double>(CountPixels(frame, region, test)) / (region.Width * region.Height);
}

unsigned int CountChangedPixels(const CFrame& before, const CFrame& after, const TRegion& region, int tolerance)
{
    unsigned int count = 0;
    ForEachPixel(region, [&](unsigned int x, unsigned int y) {
        // One channel beyond the tolerance is enough to count the pixel; with tolerance 0 any
        // difference counts.
        count += IsNear(before.GetPixel(x, y), tolerance)(after.GetPixel(x, y)) ? 0 : 1;
    });
    return count;
}

TPixelTest IsNear(CColor colour, int tolerance)
{
    return [colour, tolerance](CColor pixel) {
        return std::abs(pixel.GetRed() - colour.GetRed()) <= tolerance &&
               std::abs(pixel.GetGreen() - colour.GetGreen()) <= tolerance &&
               std::abs(pixel.GetBlue() - colour.GetBlue()) <= tolerance;
    };
}

bool IsSaturated(CColor pixel)
{
    return Spread(pixel) >= 60;
}

bool IsReddish(CColor pixel)
{
    return pixel.GetRed() > pixel.GetGreen() + 25 && pixel.GetRed() > pixel.GetBlue() + 25;
}

bool IsWarm(CColor pixel)
{
    // Green is ignored, so a yellow such as (200, 180, 100) is warm although IsReddish refuses it.
    return pixel.GetRed() > pixel.GetBlue() + 40;
}

bool IsCool(CColor pixel)
{
    return pixel.GetBlue() > pixel.GetRed() + 40;
}

bool IsNeutral(CColor pixel)
{
    return Spread(pixel) <= 12;
}

bool IsLightGreen(CColor pixel)
{
    return IsLightTint(pixel.GetGreen(), pixel.GetRed(), pixel.GetBlue());
}

bool IsLightRed(CColor pixel)
{
    return IsLightTint(pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue());
}

bool IsWhite(CColor pixel)
{
    return pixel.GetRed() >= 200 && pixel.GetGreen() >= 200 && pixel.GetBlue() >= 200 && Spread(pixel) <= 20;
}

int Luminance(CColor pixel)
{
    return (pixel.GetRed() + pixel.GetGreen() + pixel.GetBlue()) / 3;
}

TCaptureTest HasPixels(const TRegion& region, const TPixelTest& test, unsigned int minimum, const std::string& what)
{
    // Captures by value, because callers pass temporary tests and strings that are gone when the
    // returned check runs.
    return [=](const CFrame& frame) {
        const unsigned int count = CountPixels(frame, region, test);
        if (count >= minimum)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << what << ": " << count << " pixels, fewer than " << minimum;
    };
}

testing::AssertionResult ShowsCubeDemo(const CFrame& window)
{
    if (window.GetWidth() != SAMPLE_WIDTH || window.GetHeight() != SAMPLE_HEIGHT)
        return testing::AssertionFailure()
               << "the picture is " << window.GetWidth() << " x " << window.GetHeight() << ", not the window's size";
    if (const unsigned int black = CountPixels(window, CENTRE, IsNear(CColor(0, 0, 0), 8)))
        return testing::AssertionFailure() << "the cube does not cover the centre: " << black << " black pixels there";
    if (CountPixels(window, STATISTICS_TEXT, IsNear(CColor(255, 255, 255), 25)) < 100)
        return testing::AssertionFailure() << "no statistics text at the bottom left";
    return testing::AssertionSuccess();
}

testing::AssertionResult WaitForCapture(const TCaptureTest& test, double seconds, CFrame* last)
{
    // This first value never reaches the caller, as WaitUntil evaluates its condition at least
    // once, even for 0 seconds.
    testing::AssertionResult result = testing::AssertionFailure();
    WaitUntil(
        [&] {
            const CFrame frame = CaptureSampleWindow();
            result = test(frame);
            // Stored before the verdict is known, so after a timeout the caller holds the last
            // refused frame.
            if (last)
                *last = frame;
            return static_cast<bool>(result);
        },
        seconds);
    return result;
}

bool WaitUntil(const std::function<bool()>& condition, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        // The deadline is looked at only after a failed check, so the wait can overrun by one
        // sleep and one more check.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
    return true;
}

} // namespace Orna::Tests
