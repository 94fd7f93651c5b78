// CCompiler: compiles the source of one Cg program for a GLSL profile into GLSL 1.20 text and its uniforms.
//
// A failed compile throws CCompileError, whose text is the listing line "file(line,column): error: message",
// naming the file the error is in (an included file, or the name a #line directive gave).
#pragma once

#include "CgParameter.h"
#include "CgSourceFiles.h"

#include <OrnaCg/Cg.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Orna::Cg {

struct TCompiledProgram
{
    std::string Glsl;
    std::vector<TParameter> Parameters;
    std::vector<TAttribute> Attributes;
};

class CCompileError : public std::runtime_error
{
public:
    explicit CCompileError(const std::string& listing) : std::runtime_error(listing) {}
};

class CCompiler
{
public:
    // `file` names the source in messages, and its folder is where the source's #include directives start;
    // `files` reads the included files. `profile` is CG_PROFILE_GLSLV or CG_PROFILE_GLSLF.
    static TCompiledProgram Compile(const std::string& file, const std::string& source, CGprofile profile,
                                    const std::string& entry, const ISourceFiles& files);
};

} // namespace Orna::Cg
