/*
 * Keeps the platform-independent state of a window, windowed at position 0, 0 until a derived
 * class changes it, and adds position to the metrics.
 */
#include <Orna/OrnaRenderWindow.h>

namespace Orna {

IRenderWindow::IRenderWindow() : m_FullScreen(false), m_Left(0), m_Top(0)
{
}

bool IRenderWindow::IsFullScreen() const
{
    return m_FullScreen;
}

void IRenderWindow::GetMetrics(unsigned int& width, unsigned int& height, unsigned int& colourDepth, int& left,
                               int& top)
{
    IRenderTarget::GetMetrics(width, height, colourDepth);
    left = m_Left;
    top = m_Top;
}

} // namespace Orna
