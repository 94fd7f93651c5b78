// RunInChildProcess: work that may crash or never end, done in a forked copy of the program that is ended when
// it takes too long.
//
// The child shares nothing with the program but a block of memory mapped for both (CSharedBlock), where it leaves
// its result, and the files it writes. It runs only the work and ends with _exit, also when the work calls exit(),
// so nothing of the program (its log, its buffered output, its exit handlers) runs twice; a crash ends it without
// the program's signal handlers. The work must not rely on other threads: a forked child has only one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Orna {

// Memory that a child process and the program see alike, zeros at first; it stays mapped until deleted.
class CSharedBlock
{
public:
    // std::bad_alloc when the memory cannot be mapped.
    explicit CSharedBlock(std::size_t Size);
    ~CSharedBlock();

    CSharedBlock(const CSharedBlock&) = delete;
    CSharedBlock& operator=(const CSharedBlock&) = delete;

    unsigned char* Data() const { return m_Data; }
    std::size_t Size() const { return m_Size; }

private:
    unsigned char* m_Data;
    std::size_t m_Size;
};

enum TChildOutcome
{
    CHILD_SUCCEEDED, // the work returned true
    CHILD_FAILED,    // the work returned false or threw
    CHILD_CRASHED,   // the child ended by a signal or an unexpected exit status
    CHILD_TIMED_OUT, // ended after Milliseconds
    CHILD_NOT_STARTED
};

struct TChildResult
{
    TChildOutcome Outcome;
    // What ended the child: the signal, the exit status or the reason it could not start.
    std::string Detail;
};

TChildResult RunInChildProcess(const std::function<bool()>& Work, int Milliseconds);

} // namespace Orna
