// Reading and writing a file as a whole, for the readers and writers of outside data. Paths are in the
// platform's form.
#pragma once

#include <cstddef>
#include <string>

namespace Orna {

enum TFileRead
{
    FILE_READ,        // `bytes` holds the file, or its first `limit` + 1 bytes
    FILE_NOT_OPENED,  // missing, or not readable
    FILE_NOT_REGULAR, // a folder, a pipe, a device
};

// Reads the regular file at `path`, at most `limit` + 1 bytes of it, so that a longer file shows as longer than
// the limit without being read whole. The file is opened without waiting, so a pipe is refused, not waited for.
TFileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes);

// Writes `contents` into a temporary file beside `path`, checking every write, the flush to the device and the
// close, then renames it over `path`. On any failure it removes the temporary, leaves whatever `path` named as it
// was, and returns false.
bool ReplaceFile(const std::string& path, const std::string& contents);

} // namespace Orna
