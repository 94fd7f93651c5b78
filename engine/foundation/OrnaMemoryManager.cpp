/*
 * Records tracked allocations in a map keyed by address and logs each of them, along with the
 * release of each recorded block. A release takes its source position from a stack that NextDelete
 * fills, so the announcement has to come first. Two static flags let FreeFromOperator choose
 * between the tracker and plain free. Blocks still in the map at destruction are listed, freed and
 * counted.
 */
#include <Orna/OrnaException.h>
#include <Orna/OrnaMemoryManager.h>
#include <Orna/OrnaVersion.h>

#include <cstdlib>
#include <iomanip>

namespace Orna {

namespace {

// Marks the tracker busy while it works, so the deletes its own bookkeeping makes bypass it.
class CBusyGuard
{
public:
    // The old value is saved before the flag is raised, so a nested guard leaves it raised for the
    // outer one.
    explicit CBusyGuard(bool& busy) : m_Busy(busy), m_Previous(busy) { m_Busy = true; }
    ~CBusyGuard() { m_Busy = m_Previous; }

private:
    bool& m_Busy;
    bool m_Previous;
};

} // namespace

bool CMemoryManager::ms_Alive = false;
bool CMemoryManager::ms_Busy = false;

CMemoryManager& CMemoryManager::Instance()
{
    static CMemoryManager tracker;
    return tracker;
}

CMemoryManager::CMemoryManager() : m_File("memoryleaks.log", std::ios::out | std::ios::trunc)
{
    if (!m_File)
        throw CLoadingFailed("memoryleaks.log", "Impossible to write in file", "CMemoryManager::CMemoryManager");

    m_File << std::string(45, '=') << "\n";
    m_File << " Orna::Engine v" << VersionNumbers() << " - Memory leak tracker - \n";
    m_File << std::string(45, '=') << "\n\n";
    // Set last, so that deletes made while the constructor runs go straight to free instead of
    // re-entering Instance() during its own initialization.
    ms_Alive = true;
}

CMemoryManager::~CMemoryManager()
{
    CBusyGuard busy(ms_Busy);
    // Cleared for good: the members are destroyed after this body, when the guard has already
    // restored ms_Busy, and their deletes must still bypass the tracker.
    ms_Alive = false;
    if (!m_Blocks.empty())
    {
        m_File << "\n"
               << std::string(31, '=') << "\n Some leaks have been detected \n"
               << std::string(31, '=') << "\n\n";
        ReportLeaks();
    }
    else
    {
        m_File << "\n" << std::string(18, '=') << "\n No leak detected \n" << std::string(18, '=') << "\n";
    }
    m_File.close();
}

void* CMemoryManager::Allocate(unsigned int size, const CFile& file, int line, bool array)
{
    CBusyGuard busy(ms_Busy);
    // A zero size asks for one byte, since malloc(0) may return null and would look like a
    // failure; the record keeps 0.
    void* ptr = std::malloc(size ? size : 1);
    if (!ptr)
        throw COutOfMemory("Allocation of " + std::to_string(size) + " bytes failed", "CMemoryManager::Allocate");

    TBlock& block = m_Blocks[ptr];
    block.Size = size;
    block.File = file;
    block.Line = line;
    block.Array = array;
    WriteBlockLine("++ Allocation    | 0x", ptr, size, block);
    return ptr;
}

void CMemoryManager::NextDelete(const CFile& file, int line)
{
    CBusyGuard busy(ms_Busy);
    TBlock position;
    position.File = file;
    position.Line = line;
    m_DeleteStack.push(position);
}

void CMemoryManager::Free(void* ptr, bool array)
{
    CBusyGuard busy(ms_Busy);
    auto found = m_Blocks.find(ptr);
    // Null lands here too, as Allocate never records it, and free ignores it.
    if (found == m_Blocks.end())
    {
        std::free(ptr);
        return;
    }
    const TBlock& block = found->second;
    if (block.Array != array)
        throw CBadDelete(ptr, block.File.Filename(), block.Line, block.Array);

    // A release nobody announced is written with an unknown position.
    const TBlock position = m_DeleteStack.empty() ? TBlock() : m_DeleteStack.top();
    // Logged before the erase, because block refers into the map entry that the erase destroys.
    WriteBlockLine("-- Deallocation  | 0x", ptr, block.Size, position);
    m_Blocks.erase(found);
    if (!m_DeleteStack.empty())
        m_DeleteStack.pop();
    std::free(ptr);
}

void CMemoryManager::FreeFromOperator(void* ptr, bool array)
{
    if (!ms_Alive || ms_Busy)
    {
        std::free(ptr);
        return;
    }
    Instance().Free(ptr, array);
}

void CMemoryManager::ReportLeaks()
{
    unsigned long total = 0;
    for (const auto& [address, block] : m_Blocks)
    {
        total += block.Size;
        WriteBlockLine("-> 0x", address, block.Size, block);
        std::free(address);
    }
    m_File << "\n-- " << m_Blocks.size() << " Blocks not released, " << total << " bytes --\n";
    m_Blocks.clear();
}

void CMemoryManager::WriteBlockLine(const char* prefix, const void* address, unsigned int size, const TBlock& position)
{
    m_File << prefix << FormatAddress(address) << " | " << std::setw(7) << std::setfill(' ') << size << " bytes | "
           << position.File.Filename() << " (" << position.Line << ")\n";
}

} // namespace Orna
