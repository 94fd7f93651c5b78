// CEntryPoint: connects the entry function's varying parameters and result to the fixed pipeline's GLSL variables,
// and writes the GLSL main function that calls it.
//
// Vertex inputs are the vertex attributes with Cg's numbering (ATTR0 to ATTR15, which POSITION, NORMAL, COLOR0,
// TEXCOORD0 and the others alias): gl_Vertex, gl_Normal, gl_Color, gl_SecondaryColor, gl_FogCoord and
// gl_MultiTexCoordN, and generic attributes for the numbers the fixed pipeline has no array for. Vertex outputs go to
// gl_Position, the front and back colours, gl_TexCoord[N], gl_PointSize and gl_FogFragCoord; fragment inputs come
// from the interpolated colours, gl_TexCoord[N], gl_FogFragCoord and gl_FragCoord (POSITION, WPOS); fragment
// outputs go to gl_FragColor (or gl_FragData[N] when the program writes more than one colour) and gl_FragDepth. So a
// program of either stage works with the fixed pipeline's other stage. Values with fewer components than the GL
// variable are completed with (0, 0, 0, 1), as the pipeline completes vertex attributes; a GL variable of one
// component takes the first component of a wider value.
#pragma once

#include "CgParameter.h"
#include "CgType.h"

#include <OrnaCg/Cg.h>

#include <set>
#include <string>
#include <vector>

namespace Orna::Cg {

class CUniforms;
struct TToken;

class CEntryPoint
{
public:
    // Uniform members of varying structs are added to `uniforms`.
    CEntryPoint(CGprofile profile, CUniforms& uniforms);

    // The parameters, in the entry function's order: a uniform passes `glsl`, the GLSL uniform or state it reads.
    void AddUniform(const std::string& glsl);
    // `semantic` is a normal semantic (see NormalSemantic) or empty; an inout parameter is both input and output.
    void AddVarying(const TToken& name, const CType& type, bool input, bool output, const std::string& semantic);
    void SetResult(const TToken& at, const CType& type, const std::string& semantic);
    // The GLSL main: runs `prologue`, calls `entry` and writes its outputs. Fails at `at` when the program lacks the
    // output its stage must have (POSITION for vertex programs, COLOR for fragment programs).
    std::string Main(const std::string& entry, const std::string& prologue, const TToken& at) const;
    // The generic vertex attributes the program reads.
    const std::vector<TAttribute>& Attributes() const { return m_Attributes; }

private:
    struct TBinding
    {
        std::string Glsl;
        int Size = 4;
    };
    struct TOutput
    {
        std::string Semantic;
        std::string Value;
        int Size = 4;
    };

    TBinding Bind(const TToken& at, const CType& type, bool output, const std::string& semantic);
    TBinding VertexInput(const TToken& at, const std::string& semantic);
    std::string Input(const TToken& at, const CType& type, const std::string& semantic);
    void Output(const TToken& at, const CType& type, const std::string& semantic, const std::string& value);
    void AddStructVarying(const TToken& name, const CType& type, bool output, const std::string& temporary,
                          std::string& argument);
    std::string Writes() const;

    bool m_Vertex;
    CUniforms& m_Uniforms;
    std::vector<std::string> m_Arguments;
    std::string m_Declarations;
    // GLSL declarations of the uniforms and attributes only main reads.
    std::string m_Globals;
    std::string m_ResultType;
    std::vector<TOutput> m_Outputs;
    std::set<std::string> m_Written;
    std::vector<TAttribute> m_Attributes;
};

// The canonical spelling of a semantic: upper case, with the aliases written as what they alias: COLOR, COL0 and
// DIFFUSE as COLOR0, COL1 and SPECULAR as COLOR1, TEXCOORD as TEXCOORD0, TEXn as TEXCOORDn, HPOS as POSITION,
// PSIZ as PSIZE, FOGC and FOGCOORD as FOG.
std::string NormalSemantic(const std::string& semantic);

} // namespace Orna::Cg
