// CLogCapture: installs a logger that keeps every entry in memory for the duration of a test.
#pragma once

#include <Orna/OrnaLogger.h>

#include <string>
#include <vector>

namespace Orna::Tests {

class CLogCapture
{
public:
    // Installs the capturing logger (replacing and deleting any installed one).
    CLogCapture();
    // Removes it, leaving no logger installed.
    ~CLogCapture();

    // The entries written so far, each without its final line break.
    const std::vector<std::string>& Entries() const;
    void Clear();

private:
    std::vector<std::string> m_Entries;
};

} // namespace Orna::Tests
