// CImageFileBytes: an image file read whole into memory, for its decoder.
//
// The file is read in one go of the size the system reports, into a block that is left uninitialised (the read fills
// every byte the view shows) and that the object owns. The bytes start where the system copies a file at full speed:
// it copies page by page, and on some processors seven times slower into memory that starts 1 to 63 bytes after a
// page boundary, as large blocks from the C library's allocator do.
#pragma once

#include "ImageDecoding.h"

#include <memory>
#include <string>

namespace Orna {

class CImageFileBytes
{
public:
    // CBadImageFile when the file at `Path` (in the platform's form) cannot be opened, is not a regular file, is
    // larger than 1 GiB (no picture within the limits needs one) or ends before the size it had when it was opened.
    explicit CImageFileBytes(const std::string& Path);

    const TImageFile& File() const { return m_File; }

private:
    std::unique_ptr<unsigned char[]> m_Block;
    TImageFile m_File;
};

} // namespace Orna
