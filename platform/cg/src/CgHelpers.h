// CHelpers: the GLSL functions a translated program needs beyond GLSL 1.20's own (fmod with Cg's sign rule, lit,
// sincos, bitwise operators, ...) and the extensions it must enable, each written once, before the program.
#pragma once

#include <set>
#include <string>

namespace Orna::Cg {

class CHelpers
{
public:
    // Adds `text` under `key` unless a helper of that key is there already; helpers appear in the order first
    // required, so a helper may call those required before it.
    void Require(const std::string& key, const std::string& text);
    // "#extension name : enable", once per name.
    void Enable(const std::string& extension);

    const std::string& Extensions() const { return m_Extensions; }
    const std::string& Text() const { return m_Text; }

private:
    std::set<std::string> m_Keys;
    std::string m_Extensions;
    std::string m_Text;
};

// The GLSL vector type of `size` components of the base named by `scalar` ("float", "int", "bool"): float → vec3.
std::string GlslVector(const std::string& scalar, int size);

} // namespace Orna::Cg
