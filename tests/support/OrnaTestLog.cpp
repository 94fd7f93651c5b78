#include "OrnaTestLog.h"

namespace Orna::Tests {

namespace {

class CMemoryLogger : public ILogger
{
public:
    explicit CMemoryLogger(std::vector<std::string>& entries) : m_Entries(entries) {}

private:
    void Write(const std::string& message) override
    {
        std::string entry = message;
        if (!entry.empty() && entry.back() == '\n')
            entry.pop_back();
        m_Entries.push_back(entry);
    }

    std::vector<std::string>& m_Entries;
};

} // namespace

CLogCapture::CLogCapture()
{
    ILogger::SetLogger(new CMemoryLogger(m_Entries));
}

CLogCapture::~CLogCapture()
{
    ILogger::SetLogger(nullptr);
}

const std::vector<std::string>& CLogCapture::Entries() const
{
    return m_Entries;
}

void CLogCapture::Clear()
{
    m_Entries.clear();
}

} // namespace Orna::Tests
