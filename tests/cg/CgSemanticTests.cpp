// The varying semantics: aliases, Cg's vertex attribute numbers, fog, window position, facing, point size, depth and
// a second colour output, each drawn and read back from the frame.
#define GL_GLEXT_PROTOTYPES
#include "CgGLTest.h"

#include <GL/gl.h>
#include <GL/glext.h>

using namespace Orna::Tests;

namespace {

// Draws small Cg programs, written inline, that move values through one semantic or another and
// turn them into a colour, then compares pixels read back. Most cases sit in a table run by a
// single test, with a null source leaving that stage to the fixed pipeline. Point size, fragment
// depth and the second colour output need other OpenGL state or another way of reading, so each
// has its own test.
const char* const PASS_VERTEX = "void main(float4 p : POSITION, float4 c : COLOR0, out float4 oP : POSITION,\n"
                                "          out float4 oC : COLOR0) { oP = p; oC = c; }\n";
const char* const WHITE_FRAGMENT = "float4 main() : COLOR { return 1; }\n";

// Constant generic attributes, for the attribute numbers the fixed pipeline has no array for.
void SetGenericAttributes()
{
    // A current attribute value applies to every vertex for which no array is enabled. The table's
    // case adds attributes 1 and 7 to (0.25, 0.5, 0.75) and puts the fog coordinate 0.75 in alpha:
    // 64, 128, 191 and 191 as bytes.
    glVertexAttrib4f(1, 0.25f, 0.25f, 0.5f, 0.5f);
    glVertexAttrib4f(7, 0.0f, 0.25f, 0.25f, 0.5f);
    glFogCoordf(0.75f);
}

// One drawing and the colour it must leave at pixel (16, 16).
struct TSemanticCase
{
    // Shown in the trace of a failure, to tell which row of the table it comes from.
    const char* What;
    const char* Vertex;   // null: the fixed vertex stage
    const char* Fragment; // null: the fixed fragment stage
    TRGBA Expected;
};

// Every corner has the colour (255, 128, 0, 255), the secondary colour (0, 128, 0), the normal (0, 0, 1) and the
// texture coordinates (0.25, 0.75); see CORNER.
const TSemanticCase CASES[] = {
    {"DIFFUSE and SPECULAR alias the two colours, HPOS the position, COL0 and COL1 the fragment colours",
     "void main(float4 p : POSITION, float4 d : DIFFUSE, float4 s : SPECULAR, out float4 oP : HPOS,\n"
     "          out float4 oD : DIFFUSE, out float4 oS : SPECULAR) { oP = p; oD = d.bgra; oS = s; }\n",
     "float4 main(float4 d : COL0, float4 s : COL1) : COLOR { return float4(d.rgb + s.rgb, d.a); }\n",
     {0, 255, 255, 255}},
    {"ATTR0, ATTR2, ATTR3 and ATTR8 read the position, normal, colour and texture coordinates",
     "void main(float4 p : ATTR0, float3 n : ATTR2, float4 c : ATTR3, float2 t : ATTR8, out float4 oP : POSITION,\n"
     "          out float4 oC : COLOR0) { oP = p; oC = float4(n.z * 0.5, c.g, t.x, 1); }\n",
     nullptr,
     {128, 128, 64, 255}},
    {"BLENDWEIGHT and ATTR7 read generic attributes 1 and 7, FOGCOORD the fog coordinate",
     "void main(float4 p : POSITION, float4 w : BLENDWEIGHT, float4 i : ATTR7, float f : FOGCOORD,\n"
     "          out float4 oP : POSITION, out float4 oC : COLOR0) { oP = p; oC = float4((w + i).xyz, f); }\n",
     nullptr,
     {64, 128, 191, 191}},
    {"TEX3 aliases TEXCOORD3",
     "void main(float4 p : POSITION, float2 t : TEXCOORD0, out float4 oP : POSITION, out float4 oT : TEX3)\n"
     "{ oP = p; oT = float4(t, 0.5, 1); }\n",
     "float4 main(float4 t : TEXCOORD3) : COLOR { return t; }\n",
     {64, 191, 128, 255}},
    {"the fog coordinate a vertex program writes reaches the fragment program",
     "void main(float4 p : POSITION, out float4 oP : POSITION, out float oF : FOGC) { oP = p; oF = 0.75; }\n",
     "float4 main(float f : FOG) : COLOR { return float4(f, 0, 0, 1); }\n",
     {191, 0, 0, 255}},
    {"POSITION and WPOS are the window position of the fragment",
     PASS_VERTEX,
     "float4 main(float4 p : POSITION, float4 w : WPOS) : COLOR { return float4(p.x / 32, w.y / 32, p.z, 1); }\n",
     {132, 132, 128, 255}},
    {"an inout parameter of the entry function reads its semantic and writes it, alone or as a struct",
     "struct V { float4 p : POSITION; float2 t : TEXCOORD0; };\n"
     "void main(inout V v, inout float4 c : COLOR0) { v.t = v.t.yx; c = c.bgra; }\n",
     "void main(inout float4 c : COLOR0, float2 t : TEXCOORD0) { c = float4(c.rgb, t.x); }\n",
     {0, 128, 255, 191}},
    {"FACE is positive on a front face",
     nullptr,
     "float4 main(float f : FACE) : COLOR { return float4(f > 0, f < 0, 0, 1); }\n",
     {255, 0, 0, 255}},
};

// All corners are alike, so interpolation changes nothing and the expected bytes follow directly.
// In the first case d.bgra is (0, 128, 255, 255); adding the secondary colour makes green 256,
// which is clamped to 255. In the window position case x is 16.5 / 32, or 132 as a byte, and the
// quad at z = 0 has depth 0.5, or 128.
const TVertex CORNER = {{0, 0, 0}, {0, 0, 1}, {255, 128, 0, 255}, {0, 128, 0, 0}, {0.25f, 0.75f}};

} // namespace

TEST_F(CgGLTest, SemanticsConnectThePipelinesVariables)
{
    // Set once before the loop: these values are state of the OpenGL context, and the program
    // changes between cases do not touch them.
    SetGenericAttributes();
    for (const TSemanticCase& c : CASES)
    {
        SCOPED_TRACE(c.What);
        CGprogram vertex = c.Vertex ? Load(c.Vertex, CG_PROFILE_GLSLV) : nullptr;
        CGprogram fragment = c.Fragment ? Load(c.Fragment, CG_PROFILE_GLSLF) : nullptr;
        Bind(vertex, fragment);
        DrawQuad(CORNER);
        ExpectPixel(m_Window, 16, 16, c.Expected);
        // Leaves both stages to the fixed pipeline before the next case binds its own programs.
        Unbind();
    }
}

TEST_F(CgGLTest, PointSizeSemanticSetsTheSizeOfPoints)
{
    CGprogram vertex = Load("void main(float4 p : POSITION, out float4 oP : POSITION, out float4 oC : COLOR0,\n"
                            "          out float s : PSIZE, uniform float Size) { oP = p; oC = 1; s = Size; }\n",
                            CG_PROFILE_GLSLV);
    // Without this, OpenGL ignores the size a vertex program writes and uses the one from
    // glPointSize.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    Bind(vertex, nullptr);
    for (int size : {2, 8})
    {
        // Set while the program is bound, so the second round also shows that a new value reaches
        // a running program.
        SetFloat4(vertex, "Size", static_cast<float>(size), 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_POINTS);
        // The point lies at the window's centre, on the corner between four pixels. An even size
        // therefore ends on pixel borders and covers whole pixels: size 2 gives 4 of them, size 8
        // gives 64.
        glVertex2f(0, 0);
        glEnd();
        int covered = 0;
        std::vector<std::uint8_t> pixels = m_Window.Read();
        for (size_t i = 0; i < pixels.size(); i += 4)
            covered += pixels[i] > 127;
        // Compares the exact area, so a size that is ignored or off by one pixel fails.
        EXPECT_EQ(size * size, covered) << "point size " << size;
    }
}

TEST_F(CgGLTest, DepthSemanticReplacesTheFragmentsDepth)
{
    CGprogram fragment = Load("void main(out float4 c : COLOR, out float d : DEPTH, uniform float Depth)\n"
                              "{ c = float4(0, 1, 0, 1); d = Depth; }\n",
                              CG_PROFILE_GLSLF);
    glEnable(GL_DEPTH_TEST);
    // The program's quad has the same vertices as the red one. With its own depth of 0.5 it would
    // fail this comparison, so green can only appear if the written depth 0.25 is used.
    glDepthFunc(GL_LESS);
    for (float depth : {0.25f, 0.75f})
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A red quad at depth 0.5 first, then the program's quad over it.
        glColor3f(1, 0, 0);
        // Drawn by the fixed pipeline at z = 0, which the default depth range maps to 0.5.
        glBegin(GL_TRIANGLE_STRIP);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(-1, 1);
        glVertex2f(1, 1);
        glEnd();
        // Set before the program is bound; the value has to be kept until the draw.
        SetFloat4(fragment, "Depth", depth, 0, 0, 0);
        Bind(nullptr, fragment);
        glBegin(GL_TRIANGLE_STRIP);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(-1, 1);
        glVertex2f(1, 1);
        glEnd();
        // The red quad of the next round must be drawn without the program, or it would be green
        // with a replaced depth.
        Unbind();
        ExpectPixel(m_Window, 16, 16, depth < 0.5f ? TRGBA{0, 255, 0, 255} : TRGBA{255, 0, 0, 255},
                    depth < 0.5f ? "nearer: drawn" : "farther: hidden");
    }
}

TEST_F(CgGLTest, SecondColourOutputGoesToTheSecondDrawBuffer)
{
    CGprogram fragment = Load("void main(out float4 a : COLOR0, out float4 b : COLOR1)\n"
                              "{ a = float4(1, 0, 0, 1); b = float4(0, 0, 1, 1); }\n",
                              CG_PROFILE_GLSLF);
    // A framebuffer of its own, with two colour attachments, gives each output a separate place to
    // be read from.
    GLuint framebuffer = 0;
    GLuint colours[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, colours);
    for (int i = 0; i < 2; ++i)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, colours[i]);
        // Both attachments share the window's size, so the quad that is drawn for the window
        // covers them as well.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, CGLWindow::SIZE, CGLWindow::SIZE);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, colours[i]);
    }
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // By default a new framebuffer draws to attachment 0 only. The position in this list links
    // output 0 to the first attachment and output 1 to the second.
    glDrawBuffers(2, buffers);
    // Drawing to an incomplete framebuffer is an error and leaves nothing useful to read, so the
    // test stops here.
    ASSERT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    Bind(nullptr, fragment);
    DrawQuad();
    Unbind();
    for (int i = 0; i < 2; ++i)
    {
        std::uint8_t pixel[4] = {};
        // glReadPixels takes its data from the buffer selected here, one attachment at a time.
        glReadBuffer(GL_COLOR_ATTACHMENT0 + i);
        glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        TRGBA expected = i == 0 ? TRGBA{255, 0, 0, 255} : TRGBA{0, 0, 255, 255};
        // Red and blue suffice to tell the outputs apart: swapped or duplicated outputs would fail
        // in both channels of at least one buffer.
        EXPECT_EQ(expected.R, pixel[0]) << "buffer " << i;
        EXPECT_EQ(expected.B, pixel[2]) << "buffer " << i;
    }
    // Binds the window's framebuffer again, so that later draws and reads go to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, colours);
    glDeleteFramebuffers(1, &framebuffer);
}
