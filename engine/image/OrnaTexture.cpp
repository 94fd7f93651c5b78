/*
 * Turns a creation request into an ITextureBase that handles share by name. The Create calls first
 * ask the resource manager for the name and stop there when it is known. Otherwise Load fits
 * format and size to the active render system, has it create the texture, registers the result,
 * fills the memory copy m_Data and sends that up. The accessors then read straight from the shared
 * object.
 */
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaResourceManager.h>
#include <Orna/OrnaTexture.h>

#include <exception>
#include <memory>

namespace Orna {

namespace {

bool IsCompressed(TPixelFormat format)
{
    return format >= PXF_DXTC1 && format <= PXF_DXTC5;
}

// The smallest power of two not below `side` (a side of 0 gives 2).
int PowerOfTwoAbove(int side)
{
    // Without this case the loop would give 1 for 0. Other sides round up: 5 gives 8, while 64
    // stays 64.
    if (side == 0)
        return 2;
    int power = 1;
    while (power < side)
        power *= 2;
    return power;
}

} // namespace

void CTexture::Create(const CVector2<int>& Size, TPixelFormat Format, unsigned long Flags, const std::string& Name)
{
    CreateFromImage(CImage(Size, Format), Format, Flags, Name);
}

void CTexture::CreateFromFile(const std::string& Filename, TPixelFormat Format, unsigned long Flags)
{
    // On a hit Format and Flags are ignored; the texture keeps those it was first created with.
    m_Texture = CResourceManager::Instance().Get<ITextureBase>(Filename);
    if (m_Texture)
        return;
    std::unique_ptr<CImage> image(CMediaManager::Instance().LoadMediaFromFile<CImage>(CFile(Filename)));
    Load(*image, Format, Flags, Filename);
}

void CTexture::CreateFromImage(const CImage& Image, TPixelFormat Format, unsigned long Flags, const std::string& Name)
{
    m_Texture = CResourceManager::Instance().Get<ITextureBase>(Name);
    if (m_Texture)
        return;
    Load(Image, Format, Flags, Name);
}

void CTexture::Load(const CImage& Image, TPixelFormat Format, unsigned long Flags, const std::string& Name)
{
    IRenderSystem& renderSystem = ActiveRenderSystem();
    const CRenderSystemCapabilities& capabilities = *renderSystem.GetCapabilities();

    // This has to come before creation, because the test for a compressed format further down must
    // see the format really used.
    if (IsCompressed(Format) && !capabilities.HasCapability(CAP_DXT_COMPRESSION))
    {
        Format = PXF_A8R8G8B8;
        ILogger::Log("%s %s (texture : \"%s\")",
                     "WARNING - Chosen compressed format, but not supported by the render system.\n",
                     "The used format will be PXF_A8R8G8B8. ", Name.c_str());
    }

    const CVector2<int>& imageSize = Image.GetSize();
    CVector2<int> size = imageSize;
    const CVector2<int> powers(PowerOfTwoAbove(imageSize.x), PowerOfTwoAbove(imageSize.y));
    // Each side is rounded on its own, so 300x256 becomes 512x256, not a square.
    if (powers != imageSize && !capabilities.HasCapability(CAP_TEX_NON_POWER_2))
    {
        size = powers;
        ILogger::Log("%s %s (%dx%d -> %dx%d)",
                     "WARNING - Dimensions of texture non-powers of 2, but not supported by the render system.\n",
                     "The dimensions will be adjusted. ", imageSize.x, imageSize.y, size.x, size.y);
    }

    try
    {
        m_Texture = renderSystem.CreateTexture(size, Format, Flags);
    }
    catch (const std::exception& e)
    {
        // m_Texture is still null here, since Load only runs after the lookup by name found
        // nothing.
        ORNA_THROW(CLoadingFailed(Name, e.what(), "CTexture::Load"));
    }
    // Registering only after creation succeeded keeps a failed name free for another attempt.
    if (!Name.empty())
        CResourceManager::Instance().Add(Name, m_Texture);

    // The constructor made m_Data in the compressed format; an uncompressed image replaces it so
    // that texels can be copied in and edited.
    if (IsCompressed(Format))
        m_Texture->m_Data = CImage(m_Texture->m_Size, PXF_A8R8G8B8);
    // m_Data already has the adjusted size, so it must be filled before Update sends it.
    m_Texture->m_Data.CopyImage(Image);
    Update(CRectangle(-1, -1, -1, -1));
}

void CTexture::Update(const CRectangle& Rect)
{
    if (Rect.Width() == -1)
        m_Texture->Update(CRectangle(0, 0, m_Texture->m_Size.x, m_Texture->m_Size.y));
    else
        m_Texture->Update(Rect);
}

void CTexture::SaveToFile(const std::string& Filename) const
{
    CMediaManager::Instance().SaveMediaToFile<CImage>(&m_Texture->m_Data, CFile(Filename));
}

CImage& CTexture::GetPixels()
{
    return m_Texture->m_Data;
}

const CVector2<int>& CTexture::GetSize() const
{
    return m_Texture->m_Size;
}

TPixelFormat CTexture::GetFormat() const
{
    return m_Texture->m_Format;
}

const std::string& CTexture::GetName() const
{
    return m_Texture->GetName();
}

const ITextureBase* CTexture::GetTexture() const
{
    return m_Texture;
}

bool CTexture::operator==(const CTexture& texture) const
{
    // Compares identity, not texels: equal pictures under different names differ, and two empty
    // handles are equal.
    return m_Texture.Get() == texture.m_Texture.Get();
}

bool CTexture::operator!=(const CTexture& texture) const
{
    return !(*this == texture);
}

} // namespace Orna
