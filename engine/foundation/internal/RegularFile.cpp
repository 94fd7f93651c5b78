/*
 * Opens a path once, keeps the descriptor for the object's life and reads from it in sequence. The
 * constructor settles the state and the size, and ReadUpTo refuses to read unless that state is
 * FILE_OPENED.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orna {

CRegularFile::CRegularFile(const std::string& Path)
    : m_Descriptor(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_State(FILE_NOT_OPENED), m_Size(0)
{
    struct stat status;
    // The status is taken from the open descriptor, not from the path, so it describes the very
    // file that is read later.
    if (m_Descriptor < 0 || fstat(m_Descriptor, &status) != 0)
        return;
    if (!S_ISREG(status.st_mode))
    {
        m_State = FILE_NOT_REGULAR;
        return;
    }
    m_State = FILE_OPENED;
    m_Size = static_cast<std::size_t>(status.st_size);
}

CRegularFile::~CRegularFile()
{
    if (m_Descriptor >= 0)
        close(m_Descriptor);
}

CRegularFile::TState CRegularFile::State() const
{
    return m_State;
}

std::size_t CRegularFile::Size() const
{
    return m_Size;
}

std::size_t CRegularFile::FastReadShift(const void* Buffer)
{
    const std::size_t page = 4096;
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(Buffer) % page;
    // A buffer 16 bytes past a page boundary gives 63 + 1 - 16 = 48, so the read starts at byte 64
    // of the page; offsets of 0 or from 64 up need no shift.
    return offset > 0 && offset <= MAX_READ_SHIFT ? MAX_READ_SHIFT + 1 - offset : 0;
}

bool CRegularFile::ReadUpTo(void* Destination, std::size_t Capacity, std::size_t& Read)
{
    unsigned char* bytes = static_cast<unsigned char*>(Destination);
    Read = 0;
    if (m_State != FILE_OPENED)
        return false;
    while (Read < Capacity)
    {
        const ssize_t count = read(m_Descriptor, bytes + Read, Capacity - Read);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        Read += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace Orna
