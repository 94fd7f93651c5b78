// The words of the Cg language that are not names: those the compiler accepts and those it refuses as unsupported.
#pragma once

#include <string>

namespace Orna::Cg {

// A keyword of the accepted subset (types excluded: they are found through CScopes::FindType).
bool IsKeyword(const std::string& word);
// A word of the full language that the subset leaves out (typedef, switch, discard, double, sampler3D, ...).
bool IsUnsupportedWord(const std::string& word);

} // namespace Orna::Cg
