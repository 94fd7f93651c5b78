/*
 * Sets up the state common to textures, with m_Data allocated to match the given size and format.
 */
#include <Orna/OrnaTextureBase.h>

namespace Orna {

ITextureBase::ITextureBase(const CVector2<int>& Size, TPixelFormat Format, bool HasMipmaps, bool AutoMipmaps)
    : m_Format(Format), m_Size(Size), m_Data(Size, Format), m_HasMipmaps(HasMipmaps), m_AutoMipmaps(AutoMipmaps)
{
}

ITextureBase::~ITextureBase() = default;

} // namespace Orna
