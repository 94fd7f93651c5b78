// CGLWindow: a small RGBA surface with an alpha channel and a depth buffer, and a current OpenGL context, for
// tests that draw and read the frame back. It is an EGL pbuffer on Mesa's surfaceless platform: the tests need
// no display server.
#pragma once

#include <cstdint>
#include <vector>

namespace Orna::Tests {

struct TRGBA
{
    int R, G, B, A;
};

class CGLWindow
{
public:
    static const int SIZE = 32;

    // Throws std::runtime_error when no surface or context can be had.
    CGLWindow();
    ~CGLWindow();
    CGLWindow(const CGLWindow&) = delete;
    CGLWindow& operator=(const CGLWindow&) = delete;

    // The back buffer, RGBA bytes, rows from the bottom up.
    std::vector<std::uint8_t> Read() const;
    TRGBA Pixel(int x, int y) const;

private:
    // EGL's handles, which are plain pointers.
    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
};

} // namespace Orna::Tests
