/*
 * Turns the stage entries into a running GLSL program. Activate takes the enabled programs, gets
 * their link from the cache or makes it, puts it in use and uploads every stored value; later
 * changes to a running program go through Upload. Both find a uniform by the position of its
 * parameter in the program's list, so that list must keep its order and length once linked. Follow
 * and Forget drop whatever refers to another context or to a program that is going away.
 */
#include "CgGLState.h"

#include "CgGLFunctions.h"
#include "CgGLShader.h"

#include <climits>

namespace Orna::Cg {

namespace {

GLint ToInt(float value)
{
    // Converting a float outside the int range is undefined, so such values are clamped. INT_MAX
    // rounds up to 2147483648 as a float, hence the strict comparison. NaN fails every comparison
    // and becomes 0.
    if (!(value > static_cast<float>(INT_MIN) && value < static_cast<float>(INT_MAX)))
        return value > 0.0f ? INT_MAX : (value < 0.0f ? INT_MIN : 0);
    return static_cast<GLint>(value);
}

void UploadValue(const TGLFunctions& gl, GLint location, const TParameter& parameter)
{
    // Location -1 marks a parameter that holds no values or a uniform the linker dropped.
    if (location < 0)
        return;
    const float* values = parameter.Values.data();
    // Indexed by component count less one: a three-component vector takes entry 2, Uniform3fv.
    const PFNGLUNIFORM1FVPROC floats[] = {gl.Uniform1fv, gl.Uniform2fv, gl.Uniform3fv, gl.Uniform4fv};
    const PFNGLUNIFORM1IVPROC ints[] = {gl.Uniform1iv, gl.Uniform2iv, gl.Uniform3iv, gl.Uniform4iv};
    switch (parameter.Kind)
    {
    case TParameter::FLOAT:
        return floats[parameter.Columns - 1](location, 1, values);
    case TParameter::MATRIX:
        // Values are row after row, and GLSL holds Cg row i as its column i.
        return gl.UniformMatrix[parameter.Rows - 2][parameter.Columns - 2](location, 1, GL_FALSE, values);
    case TParameter::SAMPLER:
        return gl.Uniform1i(location, parameter.TextureUnit);
    case TParameter::ARRAY:
    case TParameter::STRUCT:
        return;
    default:
        break;
    }
    // INT and BOOL values are stored as floats and converted here: 2.7 becomes 2 for an INT, and
    // 0.5 becomes 1 for a BOOL.
    GLint converted[4] = {};
    for (int i = 0; i < parameter.Columns; ++i)
        converted[i] = parameter.Kind == TParameter::BOOL ? values[i] != 0.0f : ToInt(values[i]);
    ints[parameter.Columns - 1](location, 1, converted);
}

std::string ProgramLog(const TGLFunctions& gl, GLuint program)
{
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, &log[0]);
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

} // namespace

CGLState& CGLState::Instance()
{
    // Never destroyed: GL objects are not released while the process ends.
    static CGLState* state = new CGLState();
    return *state;
}

void CGLState::Follow(TGLContext context)
{
    if (context == m_Context)
        return;
    m_Context = context;
    m_Stages[VERTEX] = m_Stages[FRAGMENT] = TStageState();
    // The linked programs are forgotten without GL calls, because their names belong to the
    // earlier context, which is no longer current.
    m_Linked.clear();
    m_Active = nullptr;
    m_Running[VERTEX] = m_Running[FRAGMENT] = nullptr;
}

void CGLState::Activate()
{
    const TGLFunctions& gl = *GLFunctions();
    CProgram* vertex = m_Stages[VERTEX].Enabled ? m_Stages[VERTEX].Program : nullptr;
    CProgram* fragment = m_Stages[FRAGMENT].Enabled ? m_Stages[FRAGMENT].Program : nullptr;
    const TLinked* linked = nullptr;
    // Linked may throw, so it runs before GL or any member is touched. A stage without a program
    // has a null handle in the key, so a program alone and the same program in a pair are separate
    // links.
    if (vertex || fragment)
        linked =
            &Linked({vertex ? vertex->Handle() : nullptr, fragment ? fragment->Handle() : nullptr}, vertex, fragment);
    // The program must be in use before UploadAll, since glUniform calls write to the program in
    // use. 0 restores fixed-function processing.
    gl.UseProgram(linked ? linked->Program : 0);
    m_Active = linked;
    m_Running[VERTEX] = vertex;
    m_Running[FRAGMENT] = fragment;
    UploadAll();
}

bool CGLState::IsRunning(const CProgram& program) const
{
    return m_Active && (m_Running[VERTEX] == &program || m_Running[FRAGMENT] == &program);
}

void CGLState::Upload(const CProgram& program, const TParameter& parameter) const
{
    TStage stage = m_Running[VERTEX] == &program ? VERTEX : FRAGMENT;
    // The index comes from the parameter's address, so the reference must point into the program's
    // own list and not to a copy.
    size_t index = static_cast<size_t>(&parameter - &m_Running[stage]->Parameters()[0]);
    UploadValue(*GLFunctions(), m_Active->Locations[stage][index], parameter);
}

void CGLState::Forget(CGprogram program)
{
    bool running = false;
    for (TStage stage : {VERTEX, FRAGMENT})
    {
        if (m_Stages[stage].Program && m_Stages[stage].Program->Handle() == program)
            m_Stages[stage].Program = nullptr;
        running = running || (m_Running[stage] && m_Running[stage]->Handle() == program);
    }
    bool current = OwnsCurrentContext();
    // Cached links are erased in any case, but deleted in GL only while their context is current.
    for (auto linked = m_Linked.begin(); linked != m_Linked.end();)
    {
        bool uses = linked->first.first == program || linked->first.second == program;
        if (uses && current)
            GLFunctions()->DeleteProgram(linked->second.Program);
        linked = uses ? m_Linked.erase(linked) : std::next(linked);
    }
    if (!running)
        return;
    // Cleared first, because m_Active may point to an entry just erased, and so that nothing
    // counts as running if Activate fails below.
    m_Active = nullptr;
    m_Running[VERTEX] = m_Running[FRAGMENT] = nullptr;
    if (!current)
        return;
    try
    {
        // The other stage may still have a program: when the vertex program of a pair goes, the
        // fragment program is linked and run alone.
        Activate();
    }
    catch (const CLinkFailure&)
    {
        GLFunctions()->UseProgram(0);
    }
}

CGLState::TLinked& CGLState::Linked(const TPair& pair, CProgram* vertex, CProgram* fragment)
{
    auto found = m_Linked.find(pair);
    if (found != m_Linked.end())
        return found->second;
    const TGLFunctions& gl = *GLFunctions();
    GLuint program = gl.CreateProgram();
    for (CProgram* stage : {vertex, fragment})
    {
        if (stage)
            gl.AttachShader(program, CGLShader::Loaded(*stage)->Shader());
    }
    // Attribute locations take effect only at the next link, so they are bound before LinkProgram.
    for (const TAttribute& attribute : vertex ? vertex->Attributes() : std::vector<TAttribute>())
        gl.BindAttribLocation(program, static_cast<GLuint>(attribute.Index), attribute.GlslName.c_str());
    gl.LinkProgram(program);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        std::string log = ProgramLog(gl, program);
        gl.DeleteProgram(program);
        throw CLinkFailure(log);
    }
    // The entry is made only after a successful link, so a failed pair is not cached. References
    // to map entries survive other insertions and erasures, which lets m_Active point to one.
    TLinked& entry = m_Linked[pair];
    entry.Program = program;
    for (TStage stage : {VERTEX, FRAGMENT})
    {
        CProgram* owner = stage == VERTEX ? vertex : fragment;
        for (size_t i = 0; owner && i < owner->Parameters().size(); ++i)
        {
            const TParameter& parameter = owner->Parameters()[i];
            // Arrays and structs get -1 rather than being skipped, which keeps locations and
            // parameters at the same index.
            entry.Locations[stage].push_back(
                parameter.HoldsValues() ? gl.GetUniformLocation(program, parameter.GlslName.c_str()) : -1);
        }
    }
    return entry;
}

void CGLState::UploadAll() const
{
    for (TStage stage : {VERTEX, FRAGMENT})
    {
        CProgram* program = m_Running[stage];
        for (size_t i = 0; program && i < program->Parameters().size(); ++i)
            UploadValue(*GLFunctions(), m_Active->Locations[stage][i], program->Parameters()[i]);
    }
}

bool CGLState::OwnsCurrentContext() const
{
    // Without the null test, having followed no context yet would match having none current.
    return m_Context && CurrentGLContext() == m_Context;
}

} // namespace Orna::Cg
