// The core calls of Orna's shader layer: contexts, compiling Cg programs, their parameters and the error report.
//
// The layer compiles the Cg language of the basic profiles, as platform/cg/README.md documents it, for the
// profiles that its graphics layer (OrnaCg/CgGL.h) offers. Every object is created and destroyed through these
// calls; handles are opaque. A failing call records its error (cgGetError) and then calls the error callback, if one
// is set; the callback may throw a C++ exception, which leaves the layer through the failing call with no state
// changed.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The layer's libraries are built with hidden symbols: these calls are all they export.
#pragma GCC visibility push(default)

typedef struct _CGcontext* CGcontext;
typedef struct _CGprogram* CGprogram;
typedef struct _CGparameter* CGparameter;

// Target of a compile. CG_PROFILE_UNKNOWN means "no profile".
typedef enum
{
    CG_PROFILE_UNKNOWN = 0,
    CG_PROFILE_GLSLV = 1, // vertex programs, compiled to GLSL 1.20 for the compatibility profile
    CG_PROFILE_GLSLF = 2  // fragment programs, compiled to GLSL 1.20 for the compatibility profile
} CGprofile;

typedef enum
{
    CG_NO_ERROR = 0,
    CG_COMPILER_ERROR = 1, // the source did not compile; cgGetLastListing tells why
    CG_INVALID_CONTEXT_HANDLE = 2,
    CG_INVALID_PROGRAM_HANDLE = 3,
    CG_INVALID_PROFILE = 4,
    CG_FILE_READ_ERROR = 5,          // the source file could not be read
    CG_INVALID_PARAMETER = 6,        // the parameter does not take that kind of value, or the values are missing
    CG_PROGRAM_LOAD_ERROR = 7,       // the graphics driver refused the compiled program
    CG_PROGRAM_NOT_LOADED = 8,       // a program was bound before cgGLLoadProgram
    CG_NO_GRAPHICS_CONTEXT = 9,      // a graphics call was made without a current context
    CG_INVALID_ENUMERANT = 10,       // an enumeration argument has a value the call does not take
    CG_INVALID_PARAMETER_HANDLE = 11 // the parameter handle names no live parameter
} CGerror;

typedef enum
{
    CG_SOURCE = 0x1000,          // the program text is Cg source
    CG_COMPILED_PROGRAM = 0x1001 // cgGetProgramString: the GLSL text the program was compiled to
} CGenum;

typedef void (*CGerrorCallbackFunc)(void);

// Sets the function called after every failing call (null removes it).
void cgSetErrorCallback(CGerrorCallbackFunc func);
CGerrorCallbackFunc cgGetErrorCallback(void);

// The error of the most recent failing call, cleared by reading it.
CGerror cgGetError(void);
const char* cgGetErrorString(CGerror error);

// A context owns the programs created in it; destroying it destroys them.
CGcontext cgCreateContext(void);
void cgDestroyContext(CGcontext context);

// Compiles the source file `file` for `profile` with entry function `entry` ("main"); `args` is a null-terminated
// list of compiler options (may be null). Returns null on failure, with the compiler's messages in the context's
// listing.
CGprogram cgCreateProgramFromFile(CGcontext context, CGenum programType, const char* file, CGprofile profile,
                                  const char* entry, const char** args);
void cgDestroyProgram(CGprogram program);

// The messages of the last compile or load in this context: one line per message, "file(line,column): error: ...";
// the empty string when there were none. Valid until the next compile or load in the context.
const char* cgGetLastListing(CGcontext context);

// The text `name` selects (CG_COMPILED_PROGRAM), valid as long as the program; the empty string on error.
const char* cgGetProgramString(CGprogram program, CGenum name);

// The uniform parameter of that name (a uniform parameter of the entry function or a global uniform, or an element
// or member of one: "weights[2]", "light.position"), or null when the program has none. A whole array or struct is a
// parameter too, which takes no value itself. Setting a null parameter does nothing.
CGparameter cgGetNamedParameter(CGprogram program, const char* name);

// The elements of an array parameter (its one dimension is 0); CG_INVALID_PARAMETER for any other parameter.
int cgGetArraySize(CGparameter param, int dimension);
// Element `index` of an array parameter; null with CG_INVALID_PARAMETER outside the array or for another parameter.
CGparameter cgGetArrayParameter(CGparameter aparam, int index);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif
