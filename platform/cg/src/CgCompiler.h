// CCompiler: compiles the source of one Cg program for a GLSL profile into GLSL 1.20 text and its uniforms.
//
// A failed compile throws CCompileError, whose text is the listing line "file(line,column): error: message".
#pragma once

#include "CgParameter.h"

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
    // `file` names the source in messages; `profile` is CG_PROFILE_GLSLV or CG_PROFILE_GLSLF.
    static TCompiledProgram Compile(const std::string& file, const std::string& source, CGprofile profile,
                                    const std::string& entry);
};

// Sources above this size are refused before they are read.
const size_t MAX_SOURCE_SIZE = 1 << 20;

} // namespace Orna::Cg
