// CUniforms: the uniform parameters of the program being compiled, with their GLSL names, their initial values and
// the texture units of its samplers.
//
// Uniforms named in the source (globals and uniform parameters of the entry function) keep their name with the
// stage's prefix in GLSL ("vs_" or "fs_"), so the two programs of a pair never share a value; uniform members of a
// varying struct get numbered names ("t_vs_u1"). A uniform array or struct brings the parameters of its elements and
// members along (see TParameter).
#pragma once

#include "CgParameter.h"
#include "CgType.h"

#include <OrnaCg/Cg.h>

#include <string>
#include <vector>

namespace Orna::Cg {

struct TToken;

class CUniforms
{
public:
    explicit CUniforms(CGprofile profile);

    // Adds the uniform `cgName` of `type`, declared at `at`, and returns its GLSL name. `textureUnit` is the unit a
    // TEXUNITn semantic gave a sampler (-1 for none); `initial` holds the values of its initial value or is null.
    // Fails at `at` for a name used twice, a type no uniform can have and programs with too many values.
    std::string Add(const TToken& at, const std::string& cgName, const CType& type, int textureUnit = -1,
                    const std::vector<double>* initial = nullptr);
    // Gives the samplers without a TEXUNITn semantic the free units, in order of declaration.
    void AssignTextureUnits();

    std::vector<TParameter>& Parameters() { return m_Parameters; }

private:
    void AddTree(const std::string& cgName, const std::string& glslName, const CType& type, int textureUnit,
                 const std::vector<double>* initial, size_t& next);
    std::string Prefix() const;

    CGprofile m_Profile;
    int m_Unnamed = 0;
    std::vector<TParameter> m_Parameters;
};

// The unit a sampler's semantic names (TEXUNITn, TEXn or register(sn)), -1 for none. Other semantics of uniforms
// are the application's own names or constant registers, which bind nothing in GLSL; fails at `at` for a unit
// semantic on a uniform that is no sampler and for a unit beyond the last.
int TextureUnit(const TToken& at, const CType& type, const std::string& semantic);

// The GLSL declaration of a uniform.
std::string UniformDeclaration(const std::string& glslName, const CType& type);

// No program has more uniform parameters than this, elements and members included.
const size_t MAX_PARAMETERS = 16384;

} // namespace Orna::Cg
