// CSourceMap: the names of the files a program's tokens come from: the program's own file, the files it includes
// and the names #line gives. A token's File is an index into the map; listings name places through it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace Orna::Cg {

class CSourceMap
{
public:
    // The index of `name`, the same for every call with that name.
    int Add(const std::string& name);
    const std::string& Name(int file) const { return m_Names[static_cast<size_t>(file)]; }

private:
    std::vector<std::string> m_Names;
    std::unordered_map<std::string, int> m_Indices;
};

} // namespace Orna::Cg
