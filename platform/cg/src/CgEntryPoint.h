// CEntryPoint: connects the entry function's varying parameters and result to the fixed pipeline's GLSL variables,
// and writes the GLSL main function that calls it.
//
// Vertex inputs come from gl_Vertex, gl_Normal, gl_Color, gl_SecondaryColor and gl_MultiTexCoordN; vertex outputs
// go to gl_Position, gl_FrontColor, gl_FrontSecondaryColor and gl_TexCoord[N]; fragment inputs come from gl_Color,
// gl_SecondaryColor and gl_TexCoord[N]; the fragment output goes to gl_FragColor. So a program of either stage works
// with the fixed pipeline's other stage. Values with fewer components than the GL variable are completed with
// (0, 0, 0, 1), as the pipeline completes vertex attributes.
#pragma once

#include "CgType.h"

#include <OrnaCg/Cg.h>

#include <set>
#include <string>
#include <vector>

namespace Orna::Cg {

struct TToken;

class CEntryPoint
{
public:
    explicit CEntryPoint(CGprofile profile);

    // The parameters, in the entry function's order: a uniform passes the GLSL uniform of that name.
    void AddUniform(const std::string& glslName);
    // `semantic` is upper case with COLOR and TEXCOORD written COLOR0 and TEXCOORD0, or empty.
    void AddVarying(const TToken& name, const CType& type, bool output, const std::string& semantic);
    void SetResult(const TToken& at, const CType& type, const std::string& semantic);
    // The GLSL main: runs `prologue`, calls `entry` and writes its outputs. Fails at `at` when the program lacks the
    // output its stage must have (POSITION for vertex programs, COLOR for fragment programs).
    std::string Main(const std::string& entry, const std::string& prologue, const TToken& at) const;

private:
    struct TBinding
    {
        std::string Glsl;
        int Size = 4;
    };

    TBinding Bind(const TToken& at, const CType& type, bool output, const std::string& semantic);
    std::string Input(const TToken& at, const CType& type, const std::string& semantic);
    void Output(const TToken& at, const CType& type, const std::string& semantic, const std::string& value);
    void AddStructVarying(const CType& type, bool output, const std::string& temporary, std::string& argument);

    bool m_Vertex;
    std::vector<std::string> m_Arguments;
    std::string m_Declarations;
    std::string m_Writes;
    std::string m_ResultType;
    std::set<std::string> m_Outputs;
};

// The canonical spelling of a semantic: upper case, COLOR as COLOR0, TEXCOORD as TEXCOORD0.
std::string NormalSemantic(const std::string& semantic);

} // namespace Orna::Cg
