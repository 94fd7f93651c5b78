// The render window on the headless window layer, with no display server: the requests that come to it as
// signals (a picture of the next frame, the end of the program), and the signal actions it borrows.
#include "GLScene.h"
#include "OrnaTestDisplay.h"

#include <Orna/OrnaImagesLoader.h>
#include <Orna/OrnaSmartPtr.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int WIDTH = 160;
const unsigned int HEIGHT = 120;
const int ENOUGH_FRAMES = 50;
const CColor BACKGROUND(0x00, 0x00, 0xFF);
const CColor RED(0xFF, 0x00, 0x00);

// A red quad in the top left corner of the background, so that a picture upside down or mirrored shows.
class CCornerApp : public CTestApp
{
protected:
    void Init() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        SetUpPixelScene(renderSystem, WIDTH, HEIGHT, BACKGROUND);
        const std::uint32_t red = VertexColor(renderSystem, RED);
        const TColoredVertex corners[] = {{10, 10, 0, red}, {60, 10, 0, red}, {10, 40, 0, red}, {60, 40, 0, red}};
        m_Quad = renderSystem.CreateVertexBuffer<TColoredVertex>(4, 0, corners);
        m_Declaration = CSmartPtr<IDeclaration>(renderSystem.CreateDeclaration(COLORED_VERTEX, 2));
    }

    void Draw() override
    {
        IRenderSystem& renderSystem = *GetRenderSystem();
        renderSystem.SetDeclaration(m_Declaration.Get());
        renderSystem.SetVB(0, m_Quad.GetBuffer(), sizeof(TColoredVertex), 0, 3);
        renderSystem.DrawPrimitives(PT_TRIANGLESTRIP, 0, 2);
    }

    void Shutdown() override
    {
        m_Quad = CBuffer<TColoredVertex>();
        m_Declaration = CSmartPtr<IDeclaration>();
    }

private:
    CBuffer<TColoredVertex> m_Quad;
    CSmartPtr<IDeclaration> m_Declaration;
};

void (*ActionOf(int signal))(int)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

void Unexpected(int)
{
}

// Gives a signal an action for the time of a test, and the default back afterwards.
class CSignalAction
{
public:
    CSignalAction(int signal, void (*handler)(int)) : m_Signal(signal) { std::signal(signal, handler); }
    ~CSignalAction() { std::signal(m_Signal, SIG_DFL); }

private:
    int m_Signal;
};

using CGLHeadlessWindowTest = CDisplayTest;

TEST_F(CGLHeadlessWindowTest, PictureRequest_SavesTheNextFrameAsPresented)
{
    const std::string picture = std::string(WINDOW_TITLE) + ".png";
    IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
    CCornerApp app;
    bool savedBeforeTheRequest = false;
    RunFrames(app, 5, [&](int frame) {
        if (frame > 2)
            return;
        savedBeforeTheRequest = savedBeforeTheRequest || std::filesystem::exists(picture);
        if (frame == 2)
            std::raise(SIGUSR1);
    });

    EXPECT_FALSE(savedBeforeTheRequest);
    EXPECT_FALSE(window.IsClosed());
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_FALSE(std::filesystem::exists(std::string(WINDOW_TITLE) + ".part.png"));
    EXPECT_TRUE(Logged("Picture of the window 'Orna Test Window' saved as " + picture));
    const std::unique_ptr<CImage> saved(CImagesLoader().LoadFromFile(picture));
    const CFrame frame(*saved);
    ASSERT_EQ(CVector2<int>(WIDTH, HEIGHT), saved->GetSize());
    EXPECT_TRUE(RegionHasColor(frame, {12, 12, 46, 26}, RED));
    EXPECT_TRUE(RegionHasColor(frame, {0, 50, WIDTH, HEIGHT - 50}, BACKGROUND));
    EXPECT_TRUE(RegionHasColor(frame, {70, 0, WIDTH - 70, 50}, BACKGROUND));
}

TEST_F(CGLHeadlessWindowTest, CloseSignals_EndTheLoopAtTheNextFrameAsEscapeDoes)
{
    for (int signal : {SIGTERM, SIGINT})
    {
        IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
        CTestApp app;
        const int frames = RunFrames(app, ENOUGH_FRAMES, [&](int frame) {
            if (frame == 2)
                std::raise(signal);
        });

        EXPECT_EQ(4, frames) << signal;
        EXPECT_TRUE(window.IsClosed()) << signal;
        EXPECT_NE(nullptr, RenderSystem().GetRenderTarget(WINDOW_TITLE)) << signal;
        // A second request would end the program: both signals have their earlier action again.
        EXPECT_EQ(SIG_DFL, ActionOf(SIGTERM)) << signal;
        EXPECT_EQ(SIG_DFL, ActionOf(SIGINT)) << signal;
        RenderSystem().Shutdown();
    }
}

TEST_F(CGLHeadlessWindowTest, IgnoredInterrupt_StaysIgnored)
{
    // As for a program started in the background by a script.
    const CSignalAction ignored(SIGINT, SIG_IGN);
    IRenderWindow& window = OpenWindow(WIDTH, HEIGHT);
    CTestApp app;
    const int frames = RunFrames(app, 6, [](int frame) {
        if (frame == 2)
            std::raise(SIGINT);
    });

    EXPECT_EQ(6, frames);
    EXPECT_FALSE(window.IsClosed());
    EXPECT_EQ(SIG_IGN, ActionOf(SIGINT));
}

TEST_F(CGLHeadlessWindowTest, ClosedWindow_PutsTheProgramsSignalActionsBack)
{
    const CSignalAction picture(SIGUSR1, &Unexpected);
    const CSignalAction terminate(SIGTERM, &Unexpected);
    OpenWindow(WIDTH, HEIGHT);
    EXPECT_NE(&Unexpected, ActionOf(SIGUSR1));
    EXPECT_NE(&Unexpected, ActionOf(SIGTERM));

    RenderSystem().Shutdown();
    EXPECT_EQ(&Unexpected, ActionOf(SIGUSR1));
    EXPECT_EQ(&Unexpected, ActionOf(SIGTERM));
}

} // namespace
