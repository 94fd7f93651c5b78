// CModelFileReader: reads the little-endian values of a model file held in memory, never beyond its end.
//
// The model decoders read the whole file through it. Every read is checked against the bytes there are: one
// that runs past the end of the file raises CBadModelFile naming the part being read ("The file ends inside the
// triangles"), so a decoder names each part before it reads it. A block of records is checked once (Block) and
// its records are then decoded with the unchecked loads below. The reader does not own the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Orna {

// What is wrong with a model file; the loader that reads the file raises it as its CLoadingFailed.
class CBadModelFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CModelFileReader
{
public:
    CModelFileReader(const unsigned char* File, std::size_t Size);

    // Names the part that the next reads belong to ("triangles"), for the messages.
    void Begin(const std::string& Part);
    // Moves to the offset where that part starts; CBadModelFile when it lies outside the file.
    void Seek(std::int32_t Offset, const std::string& Part);
    // Checks that Count records of RecordSize bytes each follow, before anything is allocated for them.
    void Expect(std::size_t Count, std::size_t RecordSize);

    std::size_t Remaining() const;

    std::int32_t ReadInt();
    float ReadFloat();
    // Count bytes as they are in the file, valid while the file is.
    const unsigned char* ReadBytes(std::size_t Count);
    // The next Count records of RecordSize bytes each, checked to be in the file (CBadModelFile naming the current
    // part otherwise), valid while the file is.
    const unsigned char* Block(std::size_t Count, std::size_t RecordSize);
    void Skip(std::size_t Count);

private:
    const unsigned char* Take(std::size_t Count);

    const unsigned char* m_File;
    std::size_t m_Size;
    std::size_t m_Position;
    std::string m_Part;
};

// Unchecked little-endian loads from bytes that a Block has checked.
inline std::uint32_t LoadUnsigned(const unsigned char* Bytes)
{
    return static_cast<std::uint32_t>(Bytes[0]) | static_cast<std::uint32_t>(Bytes[1]) << 8 |
           static_cast<std::uint32_t>(Bytes[2]) << 16 | static_cast<std::uint32_t>(Bytes[3]) << 24;
}

inline std::int32_t LoadInt(const unsigned char* Bytes)
{
    return static_cast<std::int32_t>(LoadUnsigned(Bytes));
}

inline std::uint16_t LoadUnsignedShort(const unsigned char* Bytes)
{
    return static_cast<std::uint16_t>(Bytes[0] | Bytes[1] << 8);
}

inline float LoadFloat(const unsigned char* Bytes)
{
    const std::uint32_t bits = LoadUnsigned(Bytes);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A count read from a file, checked to be not negative; `What` names the counted things ("triangles").
std::size_t CheckedCount(std::int32_t Value, const std::string& What);

} // namespace Orna
