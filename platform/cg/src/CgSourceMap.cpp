/*
 * Numbers file names from 0 in order of first appearance; a repeated name keeps its index.
 */
#include "CgSourceMap.h"

namespace Orna::Cg {

int CSourceMap::Add(const std::string& name)
{
    auto added = m_Indices.emplace(name, static_cast<int>(m_Names.size()));
    if (added.second)
        m_Names.push_back(name);
    return added.first->second;
}

} // namespace Orna::Cg
