// CImageFileBytes: an image file read whole into memory, for its decoder.
//
// The file is opened as a CRegularFile and read in one go of the size the system reports, into a block that is
// left uninitialised (the read fills every byte the view shows) and that the object owns; the bytes start where
// CRegularFile says the system copies a file at full speed.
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
