// CgGLTest: a test fixture with a GL window, a Cg context and helpers that compile, bind and draw as the engine
// does: fixed-function vertex arrays, programs set through the Cg calls.
#pragma once

#include "CgGLWindow.h"
#include "OrnaTestFiles.h"

#include <OrnaCg/CgGL.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Orna::Tests {

// One corner of the test quad, as the engine lays out its vertex buffers.
struct TVertex
{
    float Position[3];
    float Normal[3];
    std::uint8_t Color[4];
    std::uint8_t Secondary[4];
    float TexCoord[2];
};

class CgGLTest : public ::testing::Test
{
protected:
    CgGLTest();
    ~CgGLTest() override;

    // Compiles source text (written to a scratch file) and loads it; fails the test on an error.
    CGprogram Load(const std::string& source, CGprofile profile);
    CGprogram LoadFile(const std::string& path, CGprofile profile, const char* entry = "main");
    // Binds and enables each program that is not null, as the engine's shader binding does.
    void Bind(CGprogram vertex, CGprogram fragment);
    // Disables and unbinds both stages.
    void Unbind();
    void SetFloat4(CGprogram program, const char* name, float x, float y, float z, float w);
    void SetMatrix(CGprogram program, const char* name, const float* engineMatrix);
    // Clears to black and draws the two triangles of `vertices` (a strip of four corners).
    void Draw(const TVertex* vertices);
    // Draws the full-window quad whose corners share the attributes of `corner` but for their positions.
    void DrawQuad(const TVertex& corner = WHITE);

    static const TVertex WHITE;

    CScratchDirectory m_Scratch;
    CGLWindow m_Window;
    CGcontext m_Context;

private:
    int m_Sources = 0;
};

// A colour of float channels as the frame stores it: each clamped to [0, 1] and rounded to a byte.
TRGBA ToRGBA(const std::array<float, 4>& channels);

// Expects the pixel at (x, y) to be the given colour within 2 per channel; `what` tells the case.
void ExpectPixel(const CGLWindow& window, int x, int y, TRGBA expected, const char* what = "");

} // namespace Orna::Tests
