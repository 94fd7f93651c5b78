/*
 * Collects log entries in memory through a logger that writes straight into the capture's vector.
 * The logger also holds a reference to the capture's pointer to it and nulls that pointer when it
 * is deleted, so the capture knows whether its logger still exists.
 */
#include "OrnaTestLog.h"

namespace Orna::Tests {

namespace {

// Writes into the capture's entries while both exist; the root may delete it first when it shuts down.
class CMemoryLogger : public ILogger
{
public:
    explicit CMemoryLogger(std::vector<std::string>& entries, CMemoryLogger*& self) : m_Entries(entries), m_Self(self)
    {
        m_Self = this;
    }
    ~CMemoryLogger() override { m_Self = nullptr; }

private:
    void Write(const std::string& message) override
    {
        std::string entry = message;
        // Takes off one line break at most: "a\n\n" is kept as "a\n".
        if (!entry.empty() && entry.back() == '\n')
            entry.pop_back();
        m_Entries.push_back(entry);
    }

    std::vector<std::string>& m_Entries;
    CMemoryLogger*& m_Self;
};

} // namespace

struct CLogCapture::TState
{
    CMemoryLogger* Logger = nullptr;
};

CLogCapture::CLogCapture() : m_State(new TState)
{
    ILogger::SetLogger(new CMemoryLogger(m_Entries, m_State->Logger));
}

CLogCapture::~CLogCapture()
{
    // After an early deletion, SetLogger here would remove a logger that somebody else installed.
    if (m_State->Logger)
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
