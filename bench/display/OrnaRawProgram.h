// CRawProgram: the limit of the display benchmarks, a plain GLX program of our own drawing in the engine's window.
//
// It has a GL context of its own on the engine's main window (same visual, nothing shared with the engine's
// context), so what it sets never disturbs the engine's state and the other way round. A benchmark prepares its
// scene inside Prepare (buffers, textures, state set once, as such a program would), then runs frames: the window's
// pending events taken, colour, depth and stencil cleared, the scene drawn, the back buffer presented. Every call
// leaves the engine's context current again. Create it after CBenchEngine::Instance().
#pragma once

#include <functional>
#include <memory>

namespace Orna::Bench {

class CRawProgram
{
public:
    CRawProgram();
    ~CRawProgram();
    CRawProgram(const CRawProgram&) = delete;
    CRawProgram& operator=(const CRawProgram&) = delete;

    // Runs `setUp` with the raw context current, then gives the window back to the engine.
    void Prepare(const std::function<void()>& setUp);
    // `frames` frames, each drawn by `draw` with its number.
    void RunFrames(int frames, const std::function<void(int)>& draw);

private:
    void MakeCurrent();

    struct TState;
    std::unique_ptr<TState> m_pState;
};

} // namespace Orna::Bench
