// CStandInWindow: a render window with no screen behind it, for tests without a display.
//
// It records its buffer swaps in the log it is given (the recording render system's call list) and lets a test
// close it or switch it inactive as a user would.
#pragma once

#include <Orna/OrnaRenderWindow.h>

#include <string>
#include <vector>

namespace Orna::Tests {

class CStandInWindow : public IRenderWindow
{
public:
    explicit CStandInWindow(std::vector<std::string>* calls = nullptr);
    ~CStandInWindow() override;

    void Create(const std::string& title, unsigned int width, unsigned int height, unsigned int colourDepth,
                bool fullScreen) override;
    void Destroy() override;
    void Resize(unsigned int width, unsigned int height) override;
    void Reposition(int left, int top) override;
    bool IsClosed() const override;
    void SwapBuffers(bool flag) override;
    // A black image of the window's size: nothing is drawn.
    void CopyToImage(CImage& Image) override;

    // What a user does to a real window.
    void Close();

    int SwapCount() const { return m_SwapCount; }
    bool IsDestroyed() const { return m_Destroyed; }

private:
    std::vector<std::string>* m_pCalls;
    bool m_Closed = false;
    bool m_Destroyed = false;
    int m_SwapCount = 0;
};

} // namespace Orna::Tests
