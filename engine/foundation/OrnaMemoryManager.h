// CMemoryManager: an allocation tracker for finding leaks and mismatched deletes.
//
// Every tracked allocation is recorded with its size and source position; every tracked release checks that it
// uses the same form (single or array) as the allocation and is attributed to the position announced just before
// it with NextDelete. Everything goes to "memoryleaks.log", independent of the engine log, and the blocks still
// allocated when the process ends are listed there. The engine itself never calls it: an application routes its
// own new and delete through it by including <Orna/OrnaMemoryTracking.h>.
#pragma once

#include <Orna/OrnaExport.h>
#include <Orna/OrnaFile.h>

#include <fstream>
#include <map>
#include <stack>

namespace Orna {

class ORNA_EXPORT CMemoryManager
{
public:
    // The tracker, built on first use and destroyed at normal process exit, which writes the leak report.
    // Raises CLoadingFailed when "memoryleaks.log" cannot be written.
    static CMemoryManager& Instance();

    // Allocates `size` bytes with malloc and records them; raises COutOfMemory when malloc fails.
    void* Allocate(unsigned int size, const CFile& file, int line, bool array);

    // Announces the source position of the next tracked release.
    void NextDelete(const CFile& file, int line);

    // Releases a block. An address the tracker does not know is freed silently; a block released with the other
    // form than its allocation raises CBadDelete and stays allocated.
    void Free(void* ptr, bool array);

    // For the replacement delete operators: frees the block through the tracker while it exists, and directly
    // before it was built, after it was destroyed, and for the tracker's own bookkeeping.
    static void FreeFromOperator(void* ptr, bool array);

private:
    struct TBlock
    {
        unsigned int Size = 0;
        CFile File;
        int Line = 0;
        bool Array = false;
    };

    CMemoryManager();
    ~CMemoryManager();
    CMemoryManager(const CMemoryManager&) = delete;
    CMemoryManager& operator=(const CMemoryManager&) = delete;

    void ReportLeaks();
    void WriteBlockLine(const char* prefix, const void* address, unsigned int size, const TBlock& position);

    std::ofstream m_File;
    std::map<void*, TBlock> m_Blocks;
    std::stack<TBlock> m_DeleteStack;

    static bool ms_Alive;
    static bool ms_Busy;
};

} // namespace Orna
