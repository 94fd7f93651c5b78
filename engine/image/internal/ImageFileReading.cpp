/*
 * Reads a whole image file into memory in a constructor that throws at the first step that fails,
 * so an object that exists has a complete file to show.
 */
#include "ImageFileReading.h"

#include "foundation/internal/RegularFile.h"

#include <cerrno>
#include <system_error>

namespace Orna {

namespace {

const std::size_t LARGEST_FILE = std::size_t(1) << 30;

} // namespace

CImageFileBytes::CImageFileBytes(const std::string& Path) : m_File(nullptr, 0)
{
    CRegularFile file(Path);
    const int reason = errno; // why it is not opened, when it is not
    if (file.State() == CRegularFile::FILE_NOT_OPENED)
        throw CBadImageFile("the file cannot be opened: " + std::error_code(reason, std::generic_category()).message());
    if (file.State() == CRegularFile::FILE_NOT_REGULAR)
        throw CBadImageFile("the file cannot be opened: it is not a regular file");
    const std::size_t size = file.Size();
    if (size > LARGEST_FILE)
        throw CBadImageFile("the file of " + std::to_string(size) + " bytes is larger than 1 GiB");
    // The extra MAX_READ_SHIFT bytes leave room to move the start of the data; m_Block keeps the
    // address to free.
    m_Block.reset(new unsigned char[size + CRegularFile::MAX_READ_SHIFT]);
    unsigned char* bytes = m_Block.get() + CRegularFile::FastReadShift(m_Block.get());
    std::size_t read = 0;
    // A short read is refused, as the rest of the block would be uninitialised.
    if (!file.ReadUpTo(bytes, size, read) || read < size)
        throw CBadImageFile("the file cannot be read");
    m_File = TImageFile(bytes, size);
}

} // namespace Orna
