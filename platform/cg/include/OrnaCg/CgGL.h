// The graphics calls of Orna's shader layer: profiles of the current OpenGL context, loading programs into it,
// binding them to the vertex and fragment stages and setting their parameters.
//
// All calls need a current OpenGL context. The two stages bind independently; the layer links the pair that is
// bound when a stage's program or profile changes and keeps fixed-function processing for a stage with nothing
// bound. Parameter values belong to the program and apply whenever it is drawn, also when set before binding.
#pragma once

#include <OrnaCg/Cg.h>

#ifdef __cplusplus
extern "C" {
#endif

// The layer's libraries are built with hidden symbols: these calls are all they export.
#pragma GCC visibility push(default)

typedef enum
{
    CG_GL_VERTEX = 8,
    CG_GL_FRAGMENT = 9
} CGGLenum;

// The best profile of the current context for that stage; CG_PROFILE_UNKNOWN when the context has none.
CGprofile cgGLGetLatestProfile(CGGLenum profileType);
void cgGLSetOptimalOptions(CGprofile profile);

// Hands the compiled program to the driver; its messages go to the listing of the program's context.
void cgGLLoadProgram(CGprogram program);

void cgGLBindProgram(CGprogram program);
void cgGLUnbindProgram(CGprofile profile);
void cgGLEnableProfile(CGprofile profile);
void cgGLDisableProfile(CGprofile profile);

// Sets as many of the four floats as the parameter has components.
void cgGLSetParameter4fv(CGparameter parameter, const float* values);
// Sets a matrix parameter from 16 floats read column-major: element (row r, column c) is values[c * 4 + r].
void cgGLSetMatrixParameterfc(CGparameter parameter, const float* values);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif
