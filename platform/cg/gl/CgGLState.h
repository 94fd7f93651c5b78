// CGLState: what is bound to the vertex and fragment stages of the current GL context, and the GLSL programs
// linked from the pairs that have been drawn.
//
// A stage runs its program when one is bound and the stage's profile is enabled; the GLSL program in use is the
// link of the two running programs (a stage with none keeps the fixed pipeline), cached per pair. When a pair
// starts running, the values of all its uniforms are uploaded, so values set while a program was not running apply
// as soon as it runs. The state follows one GL context: when another becomes current, it starts afresh there.
#pragma once

#include "CgProgram.h"

#include "CgGLContext.h"

#include <GL/gl.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Orna::Cg {

// The driver refused to link a pair; its text is the driver's log.
class CLinkFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CGLState
{
public:
    enum TStage
    {
        VERTEX,
        FRAGMENT
    };

    struct TStageState
    {
        CProgram* Program = nullptr;
        bool Enabled = false;
    };

    static CGLState& Instance();

    // Forgets everything that belonged to another context when `context` is not the one followed so far.
    void Follow(TGLContext context);
    TStageState& Stage(TStage stage) { return m_Stages[stage]; }
    // Links and uses the pair that the stages now run; throws CLinkFailure and changes nothing when it cannot.
    void Activate();
    bool IsRunning(const CProgram& program) const;
    // Uploads one value of a running program.
    void Upload(const CProgram& program, const TParameter& parameter) const;
    // Drops a program that is going away: its bindings and the linked pairs that contain it.
    void Forget(CGprogram program);
    // Whether the followed context is the current one.
    bool OwnsCurrentContext() const;

private:
    struct TLinked
    {
        GLuint Program = 0;
        // Uniform locations of the vertex and the fragment program, by parameter.
        std::vector<GLint> Locations[2];
    };
    using TPair = std::pair<CGprogram, CGprogram>;

    CGLState() = default;

    TLinked& Linked(const TPair& pair, CProgram* vertex, CProgram* fragment);
    void UploadAll() const;

    TGLContext m_Context = nullptr;
    TStageState m_Stages[2];
    std::map<TPair, TLinked> m_Linked;
    const TLinked* m_Active = nullptr;
    CProgram* m_Running[2] = {nullptr, nullptr};
};

} // namespace Orna::Cg
