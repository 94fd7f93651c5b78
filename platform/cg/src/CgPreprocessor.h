// CPreprocessor: turns a program's source into the tokens the translator reads.
//
// Every token keeps the file, line and column it was written at; the files are named in the source map.
#pragma once

#include "CgLexer.h"
#include "CgSourceFiles.h"
#include "CgSourceMap.h"

#include <string>
#include <vector>

namespace Orna::Cg {

class CPreprocessor
{
public:
    // The tokens of the program in the file `file` whose text is `source`, ending with one END token. Throws
    // CSourceError.
    static std::vector<TToken> Run(const std::string& file, const std::string& source, const ISourceFiles& files,
                                   CSourceMap& sources);
};

} // namespace Orna::Cg
