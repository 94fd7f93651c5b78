// CLogCapture: installs a logger that keeps every entry in memory for the duration of a test. When something
// else removes that logger first (the root's shutdown does), the capture keeps what it had.
#pragma once

#include <Orna/OrnaLogger.h>

#include <memory>
#include <string>
#include <vector>

namespace Orna::Tests {

class CLogCapture
{
public:
    // Installs the capturing logger (replacing and deleting any installed one).
    CLogCapture();
    // Removes it, if it is still installed, leaving no logger installed.
    ~CLogCapture();

    // The entries written so far, each without its final line break.
    const std::vector<std::string>& Entries() const;
    void Clear();

private:
    struct TState;

    std::vector<std::string> m_Entries;
    std::unique_ptr<TState> m_State;
};

} // namespace Orna::Tests
