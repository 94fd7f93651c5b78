/*
 * Translates the path of a fixed-function state into the GLSL expression that reads it and the
 * type of that expression. FindStateBinding splits the path into names with optional indices and
 * picks a binding function by the second part; that function checks the remaining parts and
 * refuses a path with parts left over. GlStatePath rewrites a glstate expression into the same
 * form of path, so that one lookup can serve both notations.
 */
#include "CgStateBindings.h"

#include <vector>

namespace Orna::Cg {

namespace {

const int MAX_LIGHTS = 8;
const int MAX_TEXTURE_MATRICES = 8;

struct TPart
{
    std::string Name;
    int Index = -1; // -1 when the part has no [n]
};

// "a.b[2].c" as its parts; false when the text is no such path.
bool Split(const std::string& path, std::vector<TPart>& parts)
{
    size_t at = 0;
    // The test includes at == path.size() so that the empty part after a final dot is still looked
    // at: "state." gives "state" and then an empty name, which is refused.
    while (at <= path.size())
    {
        size_t end = path.find('.', at);
        std::string text = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        TPart part;
        size_t bracket = text.find('[');
        part.Name = text.substr(0, bracket);
        if (bracket != std::string::npos)
        {
            // For "light[1]" the bracket is at 5 and the size is 8, so one character from 6 on is
            // taken: "1". If '[' is the last character, the count wraps round to the largest
            // size_t and substr returns the empty rest, which the next test refuses.
            std::string digits = text.substr(bracket + 1, text.size() - bracket - 2);
            // At most two digits are let through, so stoi can neither throw nor overflow.
            if (text.back() != ']' || digits.empty() || digits.size() > 2 ||
                digits.find_first_not_of("0123456789") != std::string::npos)
                return false;
            part.Index = std::stoi(digits);
        }
        if (part.Name.empty())
            return false;
        parts.push_back(part);
        if (end == std::string::npos)
            return true;
        at = end + 1;
    }
    return false;
}

// A position past the end is simply no match, so callers may ask for a part before they know it
// exists. The index must be present when `indexed` is true and absent when it is false.
bool Is(const std::vector<TPart>& parts, size_t i, const char* name, bool indexed = false)
{
    return i < parts.size() && parts[i].Name == name && (parts[i].Index >= 0) == indexed;
}

const CType FLOAT4 = CType::Vector(CType::FLOAT, 4);

// Returns true so that a binding function can fill in a float4 and report success in one
// statement.
bool Vector(const std::string& glsl, TStateBinding& binding)
{
    binding = {glsl, FLOAT4};
    return true;
}

// state.matrix.<name>[.modifier][.row[n]]
bool MatrixBinding(const std::vector<TPart>& parts, TStateBinding& binding)
{
    static const struct
    {
        const char* Name;
        const char* Glsl;
        int Count; // how many matrices the name has: [0] to [Count - 1]
    } MATRICES[] = {{"mvp", "gl_ModelViewProjectionMatrix", 0},
                    {"modelview", "gl_ModelViewMatrix", 1},
                    {"projection", "gl_ProjectionMatrix", 0},
                    {"texture", "gl_TextureMatrix", MAX_TEXTURE_MATRICES}};
    // GLSL holds a Cg matrix transposed: the Cg matrix itself is GLSL's transpose, and so on.
    static const struct
    {
        const char* Name;
        const char* Suffix;
    } MODIFIERS[] = {{"transpose", ""}, {"inverse", "InverseTranspose"}, {"invtrans", "Inverse"}};
    if (parts.size() < 3)
        return false;
    const TPart& matrix = parts[2];
    for (const auto& entry : MATRICES)
    {
        // A Count of 0 means that the name takes no index: "mvp" passes and "mvp[0]" does not.
        // With a Count of 1 both "modelview" and "modelview[0]" pass, and "modelview[1]" is
        // refused. A missing index is -1 and so stays below each Count.
        if (matrix.Name != entry.Name || matrix.Index >= entry.Count || (entry.Count == 0 && matrix.Index >= 0))
            continue;
        // Without a modifier the transposed built-in is the right one: mvp becomes
        // gl_ModelViewProjectionMatrixTranspose, mvp.transpose the plain
        // gl_ModelViewProjectionMatrix, and mvp.inverse
        // gl_ModelViewProjectionMatrixInverseTranspose.
        std::string suffix = "Transpose";
        size_t next = 3;
        for (const auto& modifier : MODIFIERS)
        {
            if (Is(parts, next, modifier.Name))
            {
                suffix = modifier.Suffix;
                ++next;
                break;
            }
        }
        std::string glsl = entry.Glsl + suffix;
        // Of these built-ins only the texture matrices are an array in GLSL, so the index of
        // modelview[0] is dropped while texture[2] becomes gl_TextureMatrixTranspose[2]. A texture
        // without an index means the first.
        if (entry.Count == MAX_TEXTURE_MATRICES)
            glsl += "[" + std::to_string(matrix.Index < 0 ? 0 : matrix.Index) + "]";
        // Set before the rest of the path is checked, so the binding has already changed when a
        // bad row makes the function return false. Its content counts only after true.
        binding = {glsl, CType::Matrix(4, 4)};
        if (next == parts.size())
            return true;
        if (next + 1 != parts.size() || !Is(parts, next, "row", true) || parts[next].Index > 3)
            return false;
        // Indexing a GLSL matrix gives a column, and column n of the transposed matrix is row n of
        // the Cg matrix. So mvp.row[1] is gl_ModelViewProjectionMatrixTranspose[1].
        return Vector(glsl + "[" + std::to_string(parts[next].Index) + "]", binding);
    }
    return false;
}

// state.light[n].<property>
bool LightBinding(const std::vector<TPart>& parts, TStateBinding& binding)
{
    // A light needs its index, from 0 to 7.
    if (parts[1].Index < 0 || parts[1].Index >= MAX_LIGHTS || parts.size() < 3)
        return false;
    std::string light = "gl_LightSource[" + std::to_string(parts[1].Index) + "]";
    const std::string& property = parts[2].Name;
    // The one light path with four parts. The direction has three components, and the cosine of
    // the cutoff angle fills w.
    if (parts.size() == 4 && Is(parts, 2, "spot") && Is(parts, 3, "direction"))
        return Vector("vec4(" + light + ".spotDirection, " + light + ".spotCosCutoff)", binding);
    if (parts.size() != 3 || parts[2].Index >= 0)
        return false;
    // These names are also the field names of gl_LightSource, so the property is appended as it
    // stands.
    if (property == "ambient" || property == "diffuse" || property == "specular" || property == "position")
        return Vector(light + "." + property, binding);
    if (property == "half")
        return Vector(light + ".halfVector", binding);
    // Four scalars packed into one float4: the three attenuation factors in xyz and the spot
    // exponent in w.
    if (property == "attenuation")
        return Vector("vec4(" + light + ".constantAttenuation, " + light + ".linearAttenuation, " + light +
                          ".quadraticAttenuation, " + light + ".spotExponent)",
                      binding);
    return false;
}

// Whether parts[at] is "front" or "back" (which it then skips), and which of the two; front when neither.
bool Face(const std::vector<TPart>& parts, size_t& at, bool& back)
{
    back = Is(parts, at, "back");
    if (back || Is(parts, at, "front"))
        ++at;
    // False when no property follows: "state.material.front" has three parts and leaves `at` at 3.
    return at < parts.size();
}

// state.material[.front|.back].<property>, state.lightprod[n][.front|.back].<property>
bool MaterialBinding(const std::vector<TPart>& parts, TStateBinding& binding)
{
    bool product = parts[1].Name == "lightprod";
    // A lightprod must have an index and a material must not; comparing the two conditions refuses
    // both mistakes at once.
    if (product != (parts[1].Index >= 0) || (product && parts[1].Index >= MAX_LIGHTS))
        return false;
    size_t at = 2;
    bool back = false;
    if (!Face(parts, at, back) || at + 1 != parts.size() || parts[at].Index >= 0)
        return false;
    const std::string& property = parts[at].Name;
    std::string glsl = product ? std::string(back ? "gl_BackLightProduct[" : "gl_FrontLightProduct[") +
                                     std::to_string(parts[1].Index) + "]"
                       : back ? "gl_BackMaterial"
                              : "gl_FrontMaterial";
    // Emission belongs to the material alone, since a light product has no such field.
    if (property == "ambient" || property == "diffuse" || property == "specular" ||
        (!product && property == "emission"))
        return Vector(glsl + "." + property, binding);
    // Shininess is a scalar, so it goes into x and constants fill the float4.
    if (!product && property == "shininess")
        return Vector("vec4(" + glsl + ".shininess, 0.0, 0.0, 1.0)", binding);
    return false;
}

// state.lightmodel.ambient, state.lightmodel[.front|.back].scenecolor, state.fog.*, state.depth.range
bool OtherBinding(const std::vector<TPart>& parts, TStateBinding& binding)
{
    // Receives the groups FindStateBinding does not handle itself, unknown ones included; those
    // fall through to the final false.
    const std::string& group = parts[1].Name;
    if (parts[1].Index >= 0)
        return false;
    if (group == "lightmodel")
    {
        if (parts.size() == 3 && Is(parts, 2, "ambient"))
            return Vector("gl_LightModel.ambient", binding);
        // Unlike ambient, scenecolor may follow a face, and without one it means the front.
        size_t at = 2;
        bool back = false;
        if (Face(parts, at, back) && at + 1 == parts.size() && Is(parts, at, "scenecolor"))
            return Vector(back ? "gl_BackLightModelProduct.sceneColor" : "gl_FrontLightModelProduct.sceneColor",
                          binding);
        return false;
    }
    if (parts.size() != 3)
        return false;
    if (group == "fog" && Is(parts, 2, "color"))
        return Vector("gl_Fog.color", binding);
    if (group == "fog" && Is(parts, 2, "params"))
        return Vector("vec4(gl_Fog.density, gl_Fog.start, gl_Fog.end, gl_Fog.scale)", binding);
    if (group == "depth" && Is(parts, 2, "range"))
        return Vector("vec4(gl_DepthRange.near, gl_DepthRange.far, gl_DepthRange.diff, 1.0)", binding);
    return false;
}

} // namespace

bool IsStatePath(const std::string& semantic)
{
    // compare looks at no more characters than the text has, so a shorter text such as "state" is
    // just unequal.
    return semantic.compare(0, 6, "state.") == 0;
}

bool FindStateBinding(const std::string& path, TStateBinding& binding)
{
    std::vector<TPart> parts;
    // The size test guards the parts[0] read after it and the parts[1] reads of the binding
    // functions, which do not check for themselves.
    if (!Split(path, parts) || parts.size() < 3 || parts[0].Name != "state" || parts[0].Index >= 0)
        return false;
    const std::string& group = parts[1].Name;
    if (group == "matrix")
        return parts[1].Index < 0 && MatrixBinding(parts, binding);
    if (group == "light")
        return LightBinding(parts, binding);
    if (group == "material" || group == "lightprod")
        return MaterialBinding(parts, binding);
    return OtherBinding(parts, binding);
}

std::string GlStatePath(const std::vector<std::string>& parts, size_t count)
{
    std::string path = "state";
    std::string modifier;
    for (size_t i = 0; i < count && i < parts.size(); ++i)
    {
        const std::string& part = parts[i];
        bool matrixModifier = part == "inverse" || part == "transpose" || part == "invtrans";
        // In a glstate expression the modifier stands before the matrix name, in a state path
        // after it. The parts matrix, inverse, modelview, [0] build "state.matrix.modelview[0]"
        // while "inverse" is held back, and ".inverse" is added at the end. A modifier at a later
        // position stays where it is.
        if (i == 1 && parts[0] == "matrix" && matrixModifier)
            modifier = "." + part;
        else
            path += part[0] == '[' ? part : "." + part;
    }
    return path + modifier;
}

} // namespace Orna::Cg
