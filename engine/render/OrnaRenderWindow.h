// IRenderWindow: a render target that is a window on the screen.
//
// Adds what a window has to the target: full-screen flag, position, creation with the API's context, buffer swap
// and the close flag the frame step watches. The plug-in implements the platform work.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaRenderTarget.h>

namespace Orna {

class CImage;

class ORNA_EXPORT IRenderWindow : public IRenderTarget
{
public:
    IRenderWindow();

    // Creates the platform window and its API context; sets name, size, depth, position and full-screen flag.
    virtual void Create(const std::string& title, unsigned int width, unsigned int height, unsigned int colourDepth,
                        bool fullScreen) = 0;
    // Releases the API context and the platform window and leaves the target inactive.
    virtual void Destroy() = 0;
    // Records a new client size.
    virtual void Resize(unsigned int width, unsigned int height) = 0;
    virtual void Reposition(int left, int top) = 0;
    // True once the user closed the window or asked to quit.
    virtual bool IsClosed() const = 0;
    // Presents the frame.
    virtual void SwapBuffers(bool flag) = 0;
    virtual bool IsFullScreen() const;
    using IRenderTarget::GetMetrics;
    virtual void GetMetrics(unsigned int& width, unsigned int& height, unsigned int& colourDepth, int& left, int& top);
    // Copies the frame being drawn into Image as PXF_A8R8G8B8 pixels, top row first, at the window's size: call
    // it after drawing and before the frame is presented (from the application's OnRender), for a screenshot or
    // a test.
    virtual void CopyToImage(CImage& Image) = 0;

protected:
    bool m_FullScreen;
    int m_Left;
    int m_Top;
};

} // namespace Orna
