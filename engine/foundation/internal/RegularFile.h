// CRegularFile: a regular file opened for reading, for the readers of outside data that take a file whole.
//
// It is opened without waiting, so that a pipe or a device is refused rather than waited for, and closed when the
// object goes. Its size is what the system reported when it was opened: a reader sizes its buffer by it, and
// ReadUpTo stops at the file's real end wherever that is. Paths are in the platform's form.
#pragma once

#include <cstddef>
#include <string>

namespace Orna {

class CRegularFile
{
public:
    enum TState
    {
        FILE_OPENED,
        FILE_NOT_OPENED,  // missing, or not readable
        FILE_NOT_REGULAR, // a folder, a pipe, a device
    };

    // When the file is not opened, errno says why on the constructor's return.
    explicit CRegularFile(const std::string& Path);
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    TState State() const;
    // In bytes; 0 unless the file is opened.
    std::size_t Size() const;

    // Where in `Buffer` a read should start, at most MAX_READ_SHIFT bytes in, for the system to copy at full
    // speed: it copies a file page by page, and on some processors ten times slower into memory that starts 1 to
    // 63 bytes after a page boundary, as large blocks from the C library's allocator do.
    static std::size_t FastReadShift(const void* Buffer);
    static const std::size_t MAX_READ_SHIFT = 63;

    // Reads on from where the last read ended into `Destination` until `Capacity` bytes are there or the file
    // ends, going on after the reads that the system cuts short or interrupts. `Read` is the count of bytes
    // read; false when the system fails a read.
    bool ReadUpTo(void* Destination, std::size_t Capacity, std::size_t& Read);

private:
    int m_Descriptor;
    TState m_State;
    std::size_t m_Size;
};

} // namespace Orna
