// CBenchEngine: the engine as the display benchmarks run it, brought up once for the whole program.
//
// The first Instance() builds the root in the working directory (it writes orna.log there), makes the OpenGL
// render system active and opens its main window, WIDTH x HEIGHT in 32-bit colour. The engine stays up until the
// program ends. A benchmark attaches its application object, then runs frames of the root's loop: the message
// pump, then one frame of every render target (clear, statistics, OnUpdate, OnRender, buffer swap).
#pragma once

namespace Orna {

class IRenderApp;
class IRenderSystem;

namespace Bench {

class CBenchEngine
{
public:
    static const unsigned int WIDTH = 640;
    static const unsigned int HEIGHT = 480;

    static CBenchEngine& Instance();

    IRenderSystem& RenderSystem();
    // Makes the engine's context current again, after a raw program drew with its own.
    void MakeCurrent();
    // Attaches the application to the main window and initialises it (OnInit). The application stays attached
    // until another one is, or until it is destroyed.
    void Attach(IRenderApp& app);
    // `frames` iterations of the root's frame loop.
    void RunFrames(int frames);

private:
    CBenchEngine();
};

} // namespace Bench
} // namespace Orna
