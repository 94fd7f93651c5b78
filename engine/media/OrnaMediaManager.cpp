/*
 * Finds a media file by putting each stored directory in front of the requested name and returning
 * the first result that exists.
 */
#include <Orna/OrnaLogger.h>
#include <Orna/OrnaMediaManager.h>

namespace Orna {

CMediaManager::CMediaManager()
{
    ILogger::Log("--> Create MediaManager");
    // The unchanged file name is always the first candidate of a search.
    m_Paths.insert("");
}

CMediaManager::~CMediaManager()
{
    ILogger::Log("<-- Destroy MediaManager");
    m_Paths.clear();
}

void CMediaManager::AddSearchPath(const std::string& Path)
{
    // The empty test must come first: back() needs a character, and an empty path has to stay
    // empty. "media" is stored as "media\", while "media/" stays unchanged.
    if (Path.empty() || Path.back() == '\\' || Path.back() == '/')
        m_Paths.insert(Path);
    else
        m_Paths.insert(Path + "\\");
}

CFile CMediaManager::FindMedia(const CFile& Filename) const
{
    for (const std::string& path : m_Paths)
    {
        CFile candidate(path + Filename.Fullname());
        if (candidate.Exists())
            return candidate;
    }
    ORNA_THROW(
        CLoadingFailed(Filename.Fullname(), "File not found in the research directories", "CMediaManager::FindMedia"));
}

template class CSingleton<CMediaManager>;

} // namespace Orna
