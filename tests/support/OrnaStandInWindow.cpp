/*
 * Stands in for a window by keeping its state in member variables alone: creating, resizing and
 * moving it store numbers, closing it sets the flag that IsClosed reports, and each swap is
 * counted and, if a call list was given, logged under the title.
 */
#include "OrnaStandInWindow.h"

#include <Orna/OrnaImage.h>

namespace Orna::Tests {

CStandInWindow::CStandInWindow(std::vector<std::string>* calls) : m_pCalls(calls)
{
}

CStandInWindow::~CStandInWindow()
{
    Destroy();
}

void CStandInWindow::Create(const std::string& title, unsigned int width, unsigned int height, unsigned int colourDepth,
                            bool fullScreen)
{
    m_Name = title;
    m_Width = width;
    m_Height = height;
    m_ColourDepth = colourDepth;
    m_FullScreen = fullScreen;
    m_Left = m_Top = 0;
    m_Active = true;
}

void CStandInWindow::Destroy()
{
    m_Active = false;
    m_Destroyed = true;
}

void CStandInWindow::Resize(unsigned int width, unsigned int height)
{
    m_Width = width;
    m_Height = height;
}

void CStandInWindow::Reposition(int left, int top)
{
    m_Left = left;
    m_Top = top;
}

bool CStandInWindow::IsClosed() const
{
    return m_Closed;
}

void CStandInWindow::SwapBuffers(bool)
{
    ++m_SwapCount;
    // The list is borrowed, not owned, and may be null; when given, it must outlive the last swap.
    if (m_pCalls)
        m_pCalls->push_back("SwapBuffers(" + m_Name + ")");
}

void CStandInWindow::CopyToImage(CImage& Image)
{
    Image = CImage(CVector2<int>(static_cast<int>(m_Width), static_cast<int>(m_Height)), PXF_A8R8G8B8);
}

void CStandInWindow::Close()
{
    m_Closed = true;
}

} // namespace Orna::Tests
