// Text: 30 lines of 70 characters drawn through the font manager in one frame, measured as what they add to an
// empty frame.
//
// With Irrlicht 1.8 installed (Debian's libirrlicht-dev; the build finds it by itself and does without), the
// engine's overhead over its empty frame is set against Irrlicht's overhead for the same lines in its built-in
// font over its own empty frame, in a window of the same size: Text/AgainstIrrlicht, target 0.5. The engine then
// draws DejaVu Sans at 8 pixels, whose lines are about as wide and as inked as the built-in font's (351 against
// 310 pixels for 70 characters, 22 584 against 19 279 lit pixels for the 30 lines): on a software rasteriser the
// cost follows the pixels and glyphs drawn. Both sides draw the 30 lines at every frame: Irrlicht as 2 100 glyph
// quads, in 30 immediate-mode batches; the engine, from the second frame on, as 30 quads, each of a texture that
// holds its line (a string drawn again unchanged on whole pixels, CFontManager). Text/OverEmptyFrame/<size>
// reports the engine's overhead as a multiple of its own empty frame, at that size and at the samples' 14 pixels,
// without a target.
#include "OrnaBench.h"
#include "OrnaBenchEngine.h"

#include <Orna/OrnaFontManager.h>
#include <Orna/OrnaGraphicString.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRenderApp.h>
#include <Orna/OrnaRenderSystem.h>

#if defined(ORNA_BENCH_IRRLICHT)
#include <irrlicht.h>

#include <GL/glx.h>
#endif

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orna;
using namespace Orna::Bench;

namespace {

const int FRAMES = 10;
const int LINES = 30;
const int COLUMNS = 70;
const int LINE_HEIGHT = 15;
// From Debian's fonts-dejavu-core.
const char* const FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int PEER_FONT_SIZE = 8;

// Printable characters, a different run on every line.
std::vector<std::string> TextLines()
{
    std::vector<std::string> lines;
    for (int line = 0; line < LINES; ++line)
    {
        std::string text;
        for (int column = 0; column < COLUMNS; ++column)
            text += static_cast<char>(' ' + 1 + (line * 7 + column * 13) % 94);
        lines.push_back(text);
    }
    return lines;
}

// The engine's side: the lines drawn in pixel coordinates every frame, as one batch, or nothing for the empty
// frame.
class CTextApp : public IRenderApp
{
public:
    explicit CTextApp(int FontSize) : m_FontSize(FontSize) {}

    void OnInit() override
    {
        CFontManager::Instance().LoadFont(FONT_FILE, "Bench", m_FontSize);
        int y = 0;
        for (const std::string& line : TextLines())
        {
            m_Lines.emplace_back(CVector2<int>(4, y), line, CColor(0xFF, 0xFF, 0xFF), "Bench");
            y += LINE_HEIGHT;
        }
    }

    void OnUpdate() override {}

    void OnRender() override
    {
        if (!m_DrawText)
            return;
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.LoadMatrix(MAT_PROJECTION,
                                CMatrix4::MakePixelProjection(CBenchEngine::WIDTH, CBenchEngine::HEIGHT));
        renderSystem.LoadMatrix(MAT_MODELVIEW, CMatrix4());
        CFontManager::Instance().DrawStrings(m_Lines.begin(), m_Lines.end());
    }

    void OnShutdown() override {}

    void DrawText(bool draw) { m_DrawText = draw; }

private:
    int m_FontSize;
    std::vector<CGraphicString> m_Lines;
    bool m_DrawText = false;
};

using TClock = std::chrono::steady_clock;

// Runs each side in turn, a different one first every iteration, and adds up their times.
std::vector<double> MeasureInTurns(benchmark::State& state, const std::vector<std::function<void()>>& sides)
{
    std::vector<double> seconds(sides.size(), 0.0);
    std::size_t first = 0;
    for (auto _ : state)
    {
        for (std::size_t turn = 0; turn < sides.size(); ++turn)
        {
            const std::size_t side = (first + turn) % sides.size();
            const TClock::time_point start = TClock::now();
            sides[side]();
            seconds[side] += std::chrono::duration<double>(TClock::now() - start).count();
        }
        first = (first + 1) % sides.size();
    }
    return seconds;
}

std::function<void()> EngineFrames(CTextApp& app, bool drawText)
{
    return [&app, drawText] {
        app.DrawText(drawText);
        CBenchEngine::Instance().RunFrames(FRAMES);
    };
}

// Milliseconds per frame, for the console table.
void ReportFrameTime(benchmark::State& state, const char* name, double seconds)
{
    state.counters[name] = seconds * 1000 / (static_cast<double>(state.iterations()) * FRAMES);
}

void TextOverEmptyFrame(benchmark::State& state)
{
    CTextApp app(static_cast<int>(state.range(0)));
    CBenchEngine::Instance().Attach(app);
    const std::vector<double> seconds = MeasureInTurns(state, {EngineFrames(app, false), EngineFrames(app, true)});
    ReportRatio(state, seconds[1] - seconds[0], seconds[0], 0);
    ReportFrameTime(state, "empty_ms", seconds[0]);
    ReportFrameTime(state, "text_ms", seconds[1]);
}

#if defined(ORNA_BENCH_IRRLICHT)

// Irrlicht's side: its own window and GL context, drawing the lines in its built-in font.
class CIrrlichtText
{
public:
    CIrrlichtText()
        : m_pDevice(irr::createDevice(irr::video::EDT_OPENGL,
                                      irr::core::dimension2d<irr::u32>(CBenchEngine::WIDTH, CBenchEngine::HEIGHT), 32))
    {
        if (!m_pDevice)
            throw std::runtime_error("Irrlicht cannot open its OpenGL device");
        m_pDisplay = glXGetCurrentDisplay();
        m_Drawable = glXGetCurrentDrawable();
        m_Context = glXGetCurrentContext();
        for (const std::string& line : TextLines())
            m_Lines.push_back(irr::core::stringw(line.c_str()));
        CBenchEngine::Instance().MakeCurrent();
    }

    ~CIrrlichtText()
    {
        glXMakeCurrent(m_pDisplay, m_Drawable, m_Context);
        m_pDevice->drop();
        CBenchEngine::Instance().MakeCurrent();
    }

    CIrrlichtText(const CIrrlichtText&) = delete;
    CIrrlichtText& operator=(const CIrrlichtText&) = delete;

    void RunFrames(bool drawText)
    {
        glXMakeCurrent(m_pDisplay, m_Drawable, m_Context);
        irr::video::IVideoDriver* driver = m_pDevice->getVideoDriver();
        irr::gui::IGUIFont* font = m_pDevice->getGUIEnvironment()->getBuiltInFont();
        for (int frame = 0; frame < FRAMES; ++frame)
        {
            m_pDevice->run();
            driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
            for (std::size_t line = 0; drawText && line < m_Lines.size(); ++line)
            {
                const irr::s32 top = static_cast<irr::s32>(line) * LINE_HEIGHT;
                font->draw(m_Lines[line], irr::core::rect<irr::s32>(4, top, CBenchEngine::WIDTH, top + LINE_HEIGHT),
                           irr::video::SColor(255, 255, 255, 255));
            }
            driver->endScene();
        }
        CBenchEngine::Instance().MakeCurrent();
    }

private:
    irr::IrrlichtDevice* m_pDevice;
    Display* m_pDisplay;
    GLXDrawable m_Drawable;
    GLXContext m_Context;
    std::vector<irr::core::stringw> m_Lines;
};

void TextAgainstIrrlicht(benchmark::State& state)
{
    CTextApp app(PEER_FONT_SIZE);
    CBenchEngine::Instance().Attach(app);
    CIrrlichtText irrlicht;
    const std::vector<double> seconds =
        MeasureInTurns(state, {EngineFrames(app, false), EngineFrames(app, true), [&] { irrlicht.RunFrames(false); },
                               [&] { irrlicht.RunFrames(true); }});
    ReportRatio(state, seconds[1] - seconds[0], seconds[3] - seconds[2], 0.5);
    ReportFrameTime(state, "empty_ms", seconds[0]);
    ReportFrameTime(state, "text_ms", seconds[1]);
    ReportFrameTime(state, "peer_empty_ms", seconds[2]);
    ReportFrameTime(state, "peer_text_ms", seconds[3]);
}

#endif

} // namespace

BENCHMARK(TextOverEmptyFrame)
    ->Name("Text/OverEmptyFrame")
    ->Arg(PEER_FONT_SIZE)
    ->Arg(14)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
#if defined(ORNA_BENCH_IRRLICHT)
BENCHMARK(TextAgainstIrrlicht)->Name("Text/AgainstIrrlicht")->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
