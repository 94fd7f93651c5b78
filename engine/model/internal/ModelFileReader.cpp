/*
 * Walks one position through the file's bytes: Seek sets it, while Take and Block move it only
 * after Expect has compared the request with what remains. It therefore stays at or below m_Size,
 * which keeps the unsigned subtraction in Remaining from wrapping. A refused read leaves it where
 * it was and reports the part last named by Begin or Seek.
 */
#include "ModelFileReader.h"

namespace Orna {

CModelFileReader::CModelFileReader(const unsigned char* File, std::size_t Size)
    : m_File(File), m_Size(Size), m_Position(0)
{
}

void CModelFileReader::Begin(const std::string& Part)
{
    m_Part = Part;
}

void CModelFileReader::Seek(std::int32_t Offset, const std::string& Part)
{
    Begin(Part);
    if (Offset < 0 || static_cast<std::size_t>(Offset) > m_Size)
        throw CBadModelFile("The offset of the " + Part + " lies outside the file");
    m_Position = static_cast<std::size_t>(Offset);
}

void CModelFileReader::Expect(std::size_t Count, std::size_t RecordSize)
{
    // Dividing what remains avoids the overflow that Count * RecordSize could have: with 10 bytes
    // left and records of 4, 10 / 4 = 2, so 2 records pass and 3 are refused.
    if (RecordSize != 0 && Count > Remaining() / RecordSize)
        throw CBadModelFile("The file ends inside the " + m_Part);
}

std::size_t CModelFileReader::Remaining() const
{
    return m_Size - m_Position;
}

std::int32_t CModelFileReader::ReadInt()
{
    return LoadInt(Take(4));
}

float CModelFileReader::ReadFloat()
{
    return LoadFloat(Take(4));
}

const unsigned char* CModelFileReader::ReadBytes(std::size_t Count)
{
    return Take(Count);
}

const unsigned char* CModelFileReader::Block(std::size_t Count, std::size_t RecordSize)
{
    Expect(Count, RecordSize);
    const unsigned char* bytes = m_File + m_Position;
    m_Position += Count * RecordSize;
    return bytes;
}

void CModelFileReader::Skip(std::size_t Count)
{
    Take(Count);
}

const unsigned char* CModelFileReader::Take(std::size_t Count)
{
    Expect(Count, 1);
    const unsigned char* bytes = m_File + m_Position;
    m_Position += Count;
    return bytes;
}

std::size_t CheckedCount(std::int32_t Value, const std::string& What)
{
    if (Value < 0)
        throw CBadModelFile("The number of " + What + " is negative");
    return static_cast<std::size_t>(Value);
}

} // namespace Orna
