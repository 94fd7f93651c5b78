// CGLWindow: a small double-buffered RGBA window with a depth buffer and a current GLX context, for tests that
// draw and read the frame back.
#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;
struct __GLXcontextRec;

namespace Orna::Tests {

struct TRGBA
{
    int R, G, B, A;
};

class CGLWindow
{
public:
    static const int SIZE = 32;

    // Throws std::runtime_error when no display or visual is available.
    CGLWindow();
    ~CGLWindow();
    CGLWindow(const CGLWindow&) = delete;
    CGLWindow& operator=(const CGLWindow&) = delete;

    // The back buffer, RGBA bytes, rows from the bottom up.
    std::vector<std::uint8_t> Read() const;
    TRGBA Pixel(int x, int y) const;

private:
    // Xlib's own types stay out of this header: its macros clash with the test framework's names.
    _XDisplay* m_Display = nullptr;
    unsigned long m_Colormap = 0;
    unsigned long m_Window = 0;
    __GLXcontextRec* m_Context = nullptr;
};

} // namespace Orna::Tests
