// The words of the Cg language that are not names: those the compiler accepts and those it refuses as unsupported.
#pragma once

#include <string>

namespace Orna::Cg {

struct TToken;

// A keyword of the accepted language (types excluded: they are found through CScopes::FindType).
bool IsKeyword(const std::string& word);
// A word of the full language that the compiler leaves out (switch, double, sampler2DARRAY, emitVertex, ...).
bool IsUnsupportedWord(const std::string& word);
// Stops the compile at `word`, an unsupported word, naming the feature it belongs to.
[[noreturn]] void RefuseWord(const TToken& word);
// The primitive kinds that open the entry function of a geometry program ("TRIANGLE void main(...)").
bool IsGeometryPrimitive(const std::string& word);

} // namespace Orna::Cg
