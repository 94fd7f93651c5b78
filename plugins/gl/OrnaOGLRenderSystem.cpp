/*
 * Carries out the engine's rendering interface with fixed-function OpenGL, buffer objects and Cg
 * programs. Initialise reads the options and opens a window, whose context InitialiseGL then
 * prepares: entry points, capabilities, shader profiles and default state. A draw relies on what
 * earlier calls left behind: SetDeclaration comes first, then SetVB, which aims the arrays by that
 * declaration, then SetIB for indexed draws. Buffer and texture bindings, vertex arrays and
 * blending go through m_State, the cache that buffers and textures share; changing them by direct
 * GL calls would leave it out of step with the context.
 */
#include "OrnaOGLRenderSystem.h"
#include "OrnaOGLBuffer.h"
#include "OrnaOGLCheck.h"
#include "OrnaOGLDeclaration.h"
#include "OrnaOGLException.h"
#include "OrnaOGLHeap.h"
#include "OrnaOGLShader.h"
#include "OrnaOGLTexture.h"
#include "OrnaWin32Window.h"

#include <Orna/OrnaLogger.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaRenderSystemCapabilities.h>
#include <Orna/OrnaStringConverter.h>

#include <OrnaCg/CgGL.h>
#include <WindowLayers.h>

#include <iostream>
#include <memory>

namespace Orna {

// These belong to the library, not to one render system object: each GL start-up overwrites them
// for everything that draws.
PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB = nullptr;
PFNGLGETBUFFERSUBDATAARBPROC glGetBufferSubDataARB = nullptr;
PFNGLMAPBUFFERARBPROC glMapBufferARB = nullptr;
PFNGLUNMAPBUFFERARBPROC glUnmapBufferARB = nullptr;
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB = nullptr;
PFNGLCOMPRESSEDTEXSUBIMAGE2DARBPROC glCompressedTexSubImage2DARB = nullptr;
PFNGLMAPBUFFERRANGEPROC glMapBufferRange = nullptr;

namespace {

const char* const INITIALISE = "COGLRenderSystem::Initialise";
// The key of the option that InitConfigOptions adds and that Initialise and ChosenWindowLayer look
// up.
const char* const DISPLAY = "Display";

// Translation tables, indexed by the interface's enumerations.
const GLenum MATRIX_MODES[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE, GL_TEXTURE, GL_TEXTURE, GL_TEXTURE};
// The names glGetFloatv takes for the same matrices; they differ from the matrix modes, hence a
// second table in the same order.
const GLenum MATRIX_QUERIES[] = {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_TEXTURE_MATRIX,
                                 GL_TEXTURE_MATRIX,   GL_TEXTURE_MATRIX,    GL_TEXTURE_MATRIX};
const GLenum BLEND_FACTORS[] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                GL_ONE,       GL_ZERO};
// The same three functions twice, for the colour operations and then for the alpha ones, so an
// operation indexes the table directly in both branches of SetupTextureUnit.
const GLint COMBINE_FUNCTIONS[] = {GL_REPLACE, GL_ADD, GL_MODULATE, GL_REPLACE, GL_ADD, GL_MODULATE};
const GLint COMBINE_SOURCES[] = {GL_PRIMARY_COLOR_ARB, GL_TEXTURE, GL_PREVIOUS_ARB, GL_CONSTANT_ARB};
// Both draw calls check the primitive type against the first and last enumerator before indexing
// this.
const GLenum PRIMITIVE_MODES[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES, GL_LINE_STRIP, GL_POINTS};

// The component count and component type with which a vertex-array pointer describes one element.
struct TArrayType
{
    GLint Components;
    GLenum Type;
};

// Indexed by TElementType.
const TArrayType ARRAY_TYPES[] = {{1, GL_FLOAT}, {2, GL_FLOAT}, {3, GL_FLOAT}, {4, GL_FLOAT}, {4, GL_UNSIGNED_BYTE}};

// The reference points into the map, so it holds only as long as the option stays there. A missing
// option raises COGLException.
const std::string& OptionValue(const std::map<std::string, _ConfigOption>& options, const std::string& name)
{
    auto option = options.find(name);
    if (option == options.end())
        ORNA_THROW(COGLException("Can't find \"" + name + "\" option", INITIALISE));
    return option->second.Value;
}

// Index buffers are created through the vertex target too: a buffer object is not tied to the
// target it was first bound to, and this way the current index buffer stays bound. The storage
// starts with undefined contents.
GLuint CreateBufferObject(COGLStateCache& state, unsigned long size)
{
    GLuint id = 0;
    ORNA_GL(glGenBuffersARB(1, &id));
    state.BindBuffer(GL_ARRAY_BUFFER_ARB, id);
    ORNA_GL(glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(size), nullptr, GL_STATIC_DRAW_ARB));
    return id;
}

// The bytes of `count` elements of `stride` bytes, or an assertion failure when they do not fit in GL's sizes.
unsigned long BufferSize(unsigned long count, unsigned long stride)
{
    // Dividing the limit avoids the overflow that multiplying first could cause; a stride of 0 is
    // let through and gives 0 bytes. The limit is PTRDIFF_MAX because GL's buffer sizes are
    // signed.
    ORNA_ASSERT(stride == 0 || count <= static_cast<unsigned long>(PTRDIFF_MAX) / stride);
    return count * stride;
}

// The cast is unchecked: the buffer must come from CreateVB or CreateIB and must not be null.
GLuint BufferId(const IBufferBase* buffer)
{
    return static_cast<const COGLBuffer*>(buffer)->GetBufferId();
}

// Each side above 1 halved (rounding down).
CVector2<int> HalvedSize(const CVector2<int>& size)
{
    // A side that has reached 1 stays there while the other goes on: 5x1 becomes 2x1, then 1x1. A
    // side of 0 stays 0, so the loop in TopMipmapLevel still ends.
    return CVector2<int>(size.x > 1 ? size.x / 2 : size.x, size.y > 1 ? size.y / 2 : size.y);
}

// The number of halvings that bring both sides to 1: the base-2 logarithm of the larger side, rounded down.
int TopMipmapLevel(CVector2<int> size)
{
    int level = 0;
    for (; size.x > 1 || size.y > 1; ++level)
        size = HalvedSize(size);
    return level;
}

// Makes the unit of a texture matrix active; the other matrices belong to no unit.
void SelectMatrixUnit(COGLStateCache& state, TMatrixType type)
{
    if (type >= MAT_TEXTURE_0)
        state.ActiveTexture(static_cast<unsigned int>(type - MAT_TEXTURE_0));
}

// Each texture unit has its own matrix stack, and GL_TEXTURE mode reaches that of the active unit.
// For MAT_TEXTURE_0 + 2, unit 2 is made active before the caller touches the stack.
void SelectMatrix(COGLStateCache& state, TMatrixType type)
{
    SelectMatrixUnit(state, type);
    state.MatrixMode(MATRIX_MODES[type]);
}

// A vertex-array pointer is an offset into the buffer bound to GL_ARRAY_BUFFER at the moment it is
// set, so the vertex buffer must be bound before this.
void EnableArray(COGLStateCache& state, GLenum array, const TArrayType& type, GLsizei stride, const GLvoid* pointer)
{
    state.EnableArray(array, true);
    state.ArrayPointer(array, type.Components, type.Type, stride, pointer);
}

// The array of one declaration element, `pointer` bytes into the bound buffer.
void PointArray(COGLStateCache& state, const COGLDeclaration::TElement& element, GLsizei stride, const GLvoid* pointer)
{
    const TArrayType& array = ARRAY_TYPES[element.DataType];
    switch (element.Usage)
    {
    case ELT_USAGE_POSITION:
        EnableArray(state, GL_VERTEX_ARRAY, array, stride, pointer);
        break;
    case ELT_USAGE_NORMAL:
        EnableArray(state, GL_NORMAL_ARRAY, array, stride, pointer);
        break;
    case ELT_USAGE_DIFFUSE:
        EnableArray(state, GL_COLOR_ARRAY, array, stride, pointer);
        break;
    case ELT_USAGE_TEXCOORD0:
    case ELT_USAGE_TEXCOORD1:
    case ELT_USAGE_TEXCOORD2:
    case ELT_USAGE_TEXCOORD3:
        state.ActiveTexture(0);
        state.EnableTexture2D(true);
        // The coordinate array follows the client-side active unit, which GL keeps apart from the
        // one that texture enabling follows, so both are selected.
        state.ClientActiveTexture(0);
        EnableArray(state, GL_TEXTURE_COORD_ARRAY, array, stride, pointer);
        break;
    }
}

// The context's best Cg profile for the stage, with later compiles tuned to it, and no options of our own.
CGprofile OptimalProfile(CGGLenum stage, const char* options[2])
{
    const CGprofile profile = ORNA_GL(cgGLGetLatestProfile(stage));
    if (profile != CG_PROFILE_UNKNOWN)
        ORNA_GL(cgGLSetOptimalOptions(profile));
    // Cg option lists end with a null pointer, so this makes the list empty.
    options[0] = nullptr;
    return profile;
}

// glGetString returns null when it fails, for instance without a current context; the empty string
// lets callers build a std::string or print the result regardless.
const char* GLText(GLenum name)
{
    const GLubyte* text = ORNA_GL(glGetString(name));
    return text ? reinterpret_cast<const char*>(text) : "";
}

const GLfloat WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

// The options are filled in here because Initialise reads them and a caller may want to change
// them first. The index stride stays 0 until SetIB.
COGLRenderSystem::COGLRenderSystem() : m_pDeclaration(nullptr), m_IndexStride(0), m_GLInitialised(false)
{
    InitConfigOptions();
}

COGLRenderSystem::~COGLRenderSystem()
{
    // Calls the base version directly: what this class's own Shutdown adds only resets members
    // that are about to go.
    IRenderSystem::Shutdown();
}

const std::string& COGLRenderSystem::GetName() const
{
    static const std::string name = "OpenGL";
    return name;
}

// Checks the options one after the other and opens the window last, so a bad value raises
// COGLException before a window exists. The first parameter is ignored.
IRenderWindow* COGLRenderSystem::Initialise(bool, const std::string& windowTitle)
{
    ILogger::Log("--> Starting Win32GL Subsystem");

    const std::string& videoMode = OptionValue(m_ConfigOptions, "Video Mode");
    // In "1024x768" the x is at position 4: the width is read from the four characters before it,
    // the height from position 5 on.
    const std::string::size_type x = videoMode.find('x');
    if (x == std::string::npos)
        ORNA_THROW(COGLException("Invalid Video Mode provided", INITIALISE));
    const unsigned int width = CStringConverter::ParseUnsignedInt(videoMode.substr(0, x));
    const unsigned int height = CStringConverter::ParseUnsignedInt(videoMode.substr(x + 1));

    const unsigned int depth = CStringConverter::ParseUnsignedInt(OptionValue(m_ConfigOptions, "Color Depth"));
    if (depth == 0)
        ORNA_THROW(COGLException("Invalid Color Depth provided", INITIALISE));

    const bool fullScreen = CStringConverter::ParseBool(OptionValue(m_ConfigOptions, "Fullscreen"));
    // An unknown name is refused here, whereas ChosenWindowLayer falls back to the default layer,
    // which matters when CreateRenderWindow is called without Initialise.
    if (!WindowLayer::FindLayer(OptionValue(m_ConfigOptions, DISPLAY)))
        ORNA_THROW(COGLException("Invalid Display provided", INITIALISE));
    return CreateRenderWindow(windowTitle, width, height, depth, fullScreen);
}

// Creates the window, attaches it as a render target and, if GL is not yet set up, runs
// InitialiseGL. The window has to be attached first because the entry points are looked up through
// m_pRenderWindow.
IRenderWindow* COGLRenderSystem::CreateRenderWindow(const std::string& title, unsigned int width, unsigned int height,
                                                    unsigned int colourDepth, bool fullScreen)
{
    ILogger::Log("--> Create Win32 render window");
    // A window that fails half-way is taken down again rather than left on screen with no owner.
    std::unique_ptr<CWin32Window> window(new CWin32Window(ChosenWindowLayer().Create()));
    window->Create(title, width, height, colourDepth, fullScreen);
    // A new context, with GL's initial state.
    m_State.Forget();
    AttachRenderTarget(*window, true);
    // From here on the local pointer no longer deletes the window, so if InitialiseGL raises an
    // exception the window stays attached.
    IRenderWindow* created = window.release();
    if (!m_GLInitialised)
        InitialiseGL();
    return created;
}

// Shutdown clears m_GLInitialised, so the new window's context goes through InitialiseGL again and
// the entry points are loaded afresh. The options are read again as well, which puts changed ones
// into effect.
void COGLRenderSystem::Reinitialise()
{
    Shutdown();
    Initialise(true, "ORNA Render Window");
}

// Adds the display choice to the base class's options: every known window layer is a possible
// value and the one ChooseLayer picks is the default.
void COGLRenderSystem::InitConfigOptions()
{
    IRenderSystem::InitConfigOptions();
    _ConfigOption display;
    display.Name = DISPLAY;
    display.Value = WindowLayer::ChooseLayer().Name;
    for (const WindowLayer::TLayer& layer : WindowLayer::GetLayers())
        display.PossibleValues.push_back(layer.Name);
    display.Immutable = false;
    m_ConfigOptions[display.Name] = display;
}

// Falls back to ChooseLayer when the option is missing or names no known layer, so there is a
// layer to return in each case.
const WindowLayer::TLayer& COGLRenderSystem::ChosenWindowLayer() const
{
    auto option = m_ConfigOptions.find(DISPLAY);
    const WindowLayer::TLayer* layer =
        option != m_ConfigOptions.end() ? WindowLayer::FindLayer(option->second.Value) : nullptr;
    return layer ? *layer : WindowLayer::ChooseLayer();
}

void COGLRenderSystem::Shutdown()
{
    IRenderSystem::Shutdown();
    // SetVB reads through this pointer, so it must not survive the shutdown; with null, SetVB only
    // binds the buffer.
    m_pDeclaration = nullptr;
    m_GLInitialised = false;
}

// The order matters: LoadExtensions reads m_Extensions, and InitialiseShaderProfiles asks for the
// capabilities that DetectCapabilities has just recorded. m_GLInitialised is set last, so a
// start-up that raises an exception is not taken for a finished one.
void COGLRenderSystem::InitialiseGL()
{
    ILogger::Log("--> Initialise OpenGL");
    KeepFrameMemoryInHeap();
    m_Extensions = GLText(GL_EXTENSIONS);
    LoadExtensions();
    EnableDebugMessages(m_Extensions.find("GL_KHR_debug") != std::string::npos
                            ? LookUpExtension<PFNGLDEBUGMESSAGECALLBACKPROC>("glDebugMessageCallback")
                            : nullptr);

    // The starting value stands if the query fails, since GL then leaves the variable untouched.
    GLint textureUnits = 1;
    ORNA_GL(glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &textureUnits));
    DetectCapabilities(m_Extensions, static_cast<unsigned short>(textureUnits), *m_pCapabilities);
    m_pCapabilities->Log();
    InitialiseShaderProfiles();

    // Goes through the member function so that m_ClearColor and the context start out equal.
    SetClearColor(CColor(0xFF000000));
    ORNA_GL(glClearDepth(1.0));
    ORNA_GL(glClearStencil(0));
    ORNA_GL(glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST));
    ORNA_GL(glShadeModel(GL_SMOOTH));
    ORNA_GL(glEnable(GL_DEPTH_TEST));
    // Counter-clockwise triangles face the viewer, as in the model files; culling stays off until asked for.
    ORNA_GL(glFrontFace(GL_CCW));
    ORNA_GL(glCullFace(GL_BACK));
    m_GLInitialised = true;
}

// A stage whose capability is missing keeps its profile and options as they were, and Cg is not
// asked about it.
void COGLRenderSystem::InitialiseShaderProfiles()
{
    if (m_pCapabilities->HasCapability(CAP_VERTEX_SHADER))
        m_VSProfile = OptimalProfile(CG_GL_VERTEX, m_VSOptions);
    if (m_pCapabilities->HasCapability(CAP_PIXEL_SHADER))
        m_PSProfile = OptimalProfile(CG_GL_FRAGMENT, m_PSOptions);
}

// The first twelve are required, and the first one missing ends the start-up with an exception.
// m_Extensions must be filled before this, as the optional one is looked up only if its extension
// is listed there.
void COGLRenderSystem::LoadExtensions()
{
    LoadExtension(glBindBufferARB, "glBindBufferARB");
    LoadExtension(glDeleteBuffersARB, "glDeleteBuffersARB");
    LoadExtension(glGenBuffersARB, "glGenBuffersARB");
    LoadExtension(glBufferDataARB, "glBufferDataARB");
    LoadExtension(glBufferSubDataARB, "glBufferSubDataARB");
    LoadExtension(glGetBufferSubDataARB, "glGetBufferSubDataARB");
    LoadExtension(glMapBufferARB, "glMapBufferARB");
    LoadExtension(glUnmapBufferARB, "glUnmapBufferARB");
    LoadExtension(glActiveTextureARB, "glActiveTextureARB");
    LoadExtension(glClientActiveTextureARB, "glClientActiveTextureARB");
    LoadExtension(glCompressedTexImage2DARB, "glCompressedTexImage2DARB");
    LoadExtension(glCompressedTexSubImage2DARB, "glCompressedTexSubImage2DARB");
    // Optional: buffers lock ranges without waiting where the context offers it.
    glMapBufferRange = m_Extensions.find("GL_ARB_map_buffer_range") != std::string::npos
                           ? LookUpExtension<PFNGLMAPBUFFERRANGEPROC>("glMapBufferRange")
                           : nullptr;
}

template <class TFunction>
TFunction COGLRenderSystem::LookUpExtension(const char* name) const
{
    // The cast relies on the render window being the CWin32Window that CreateRenderWindow makes.
    // The caller has to name the function type that belongs to the entry point, as nothing checks
    // it.
    return reinterpret_cast<TFunction>(static_cast<CWin32Window*>(m_pRenderWindow)->GetProcAddress(name));
}

template <class TFunction>
void COGLRenderSystem::LoadExtension(TFunction& function, const char* name)
{
    function = LookUpExtension<TFunction>(name);
    if (!function)
        ORNA_THROW(COGLException("wglGetProcAddress", "LoadExtension"));
}

// Works from its arguments alone and makes no GL call. Within a stage the checks run from the
// weaker profile to the stronger, so the last version handed over is the strongest one advertised.
void COGLRenderSystem::DetectCapabilities(const std::string& extensions, unsigned short textureUnits,
                                          CRenderSystemCapabilities& capabilities)
{
    auto advertised = [&extensions](const char* name) { return extensions.find(name) != std::string::npos; };

    if (advertised("GL_SGIS_generate_mipmap"))
        capabilities.SetCapability(CAP_HW_MIPMAPPING);
    if (advertised("GL_ARB_texture_compression") && advertised("GL_EXT_texture_compression_s3tc"))
        capabilities.SetCapability(CAP_DXT_COMPRESSION);
    if (advertised("GL_ARB_texture_non_power_of_two"))
        capabilities.SetCapability(CAP_TEX_NON_POWER_2);
    // Without multitexturing there is one usable unit, whatever number the driver reported.
    capabilities.SetNumTextureUnits(advertised("GL_ARB_multitexture") ? textureUnits : 1);

    if (advertised("GL_ARB_vertex_program"))
    {
        capabilities.SetCapability(CAP_VERTEX_SHADER);
        capabilities.SetMaxVertexProgramVersion("arbvp1");
        // With both NV extensions present the calls are arbvp1, vp30 and vp40 in turn. These
        // checks are nested because the NV profiles count only on top of the ARB program
        // interface.
        if (advertised("GL_NV_vertex_program2_option"))
            capabilities.SetMaxVertexProgramVersion("vp30");
        if (advertised("GL_NV_vertex_program3"))
            capabilities.SetMaxVertexProgramVersion("vp40");
    }
    if (advertised("GL_NV_register_combiners2") && advertised("GL_NV_texture_shader"))
    {
        capabilities.SetCapability(CAP_PIXEL_SHADER);
        capabilities.SetMaxFragmentProgramVersion("fp20");
    }
    // Only logged: this extension alone gives no pixel shader capability.
    if (advertised("GL_ATI_fragment_shader"))
        ILogger::Log("ATI fragment shader not supported by Orna Engine (Cg Compiler)");
    if (advertised("GL_ARB_fragment_program"))
    {
        capabilities.SetCapability(CAP_PIXEL_SHADER);
        capabilities.SetMaxFragmentProgramVersion("arbfp1");
        if (advertised("GL_NV_fragment_program_option"))
            capabilities.SetMaxFragmentProgramVersion("fp30");
        if (advertised("GL_NV_fragment_program2"))
            capabilities.SetMaxFragmentProgramVersion("fp40");
    }
}

// glClear obeys the depth mask, so depth writing (RENDER_ZWRITE) has to be on when a scene begins,
// or the old depth values stay.
void COGLRenderSystem::BeginScene()
{
    ORNA_GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

void COGLRenderSystem::EndScene()
{
}

// Writes to standard output rather than to the log. It needs a current context; without one the
// three lines come out empty.
void COGLRenderSystem::PrintInfos()
{
    std::cout << "OpenGL informations :\n"
              << GLText(GL_VENDOR) << "\n"
              << GLText(GL_RENDERER) << "\n"
              << GLText(GL_VERSION) << "\n";
}

// The last parameter is ignored: each buffer gets the same static-draw usage. 100 vertices of 32
// bytes make a buffer of 3200 bytes.
IBufferBase* COGLRenderSystem::CreateVB(unsigned long count, unsigned long stride, unsigned long)
{
    const unsigned long size = BufferSize(count, stride);
    return new COGLVertexBuffer(count, size, CreateBufferObject(m_State, size), m_State);
}

IBufferBase* COGLRenderSystem::CreateIB(unsigned long count, unsigned long stride, unsigned long)
{
    const unsigned long size = BufferSize(count, stride);
    return new COGLIndexBuffer(count, size, CreateBufferObject(m_State, size), m_State);
}

IDeclaration* COGLRenderSystem::CreateDeclaration(const TDeclarationElement* elements, unsigned long count)
{
    return new COGLDeclaration(elements, count);
}

// Aims the arrays of one stream at the buffer. Call it after SetDeclaration, which switches the
// arrays off, and again for each stream after a change of declaration.
void COGLRenderSystem::SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride,
                             unsigned long minVertex, unsigned long)
{
    m_State.BindBuffer(GL_ARRAY_BUFFER_ARB, BufferId(buffer));
    if (!m_pDeclaration)
        return;
    for (const COGLDeclaration::TElement& element : m_pDeclaration->GetStream(stream))
    {
        // An element without size has no data to point at, and is skipped before its type is used
        // to index ARRAY_TYPES.
        if (ElementSize(element.DataType) == 0)
            continue;
        // With a buffer bound, GL takes the pointer as a byte offset. An element at offset 12,
        // with stride 32 and minVertex 10, gives 12 + 320 = 332.
        const GLvoid* pointer = reinterpret_cast<const GLvoid*>(element.Offset + stride * minVertex);
        PointArray(m_State, element, static_cast<GLsizei>(stride), pointer);
    }
}

void COGLRenderSystem::SetIB(const IBufferBase* buffer, unsigned long stride)
{
    m_State.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, BufferId(buffer));
    // Kept for DrawIndexedPrimitives, which derives the index type and the starting byte from it.
    m_IndexStride = stride;
}

// Returns the vertex state to a neutral start, so that arrays of the previous declaration are not
// read by the next draw. SetVB then switches on what the new declaration uses. The declaration is
// kept by pointer and must outlive its use.
void COGLRenderSystem::SetDeclaration(const IDeclaration* declaration)
{
    // Vertices without a colour array take the current colour, and GL leaves that undefined after
    // a draw that used such an array, so it is set anew.
    m_State.Color(WHITE);
    m_State.EnableArray(GL_VERTEX_ARRAY, false);
    m_State.EnableArray(GL_NORMAL_ARRAY, false);
    m_State.EnableArray(GL_COLOR_ARRAY, false);
    // A texture-coordinate array left on would be read through the previous buffer's pointer.
    m_State.ClientActiveTexture(0);
    m_State.EnableArray(GL_TEXTURE_COORD_ARRAY, false);
    for (unsigned int unit = 0; unit < 4; ++unit)
    {
        m_State.ActiveTexture(unit);
        m_State.EnableTexture2D(false);
    }
    m_pDeclaration = static_cast<const COGLDeclaration*>(declaration);
}

// Unknown primitive types are ignored. firstVertex counts from the vertex SetVB pointed at: with
// minVertex 10 and firstVertex 5, drawing starts at vertex 15 of the buffer.
void COGLRenderSystem::DrawPrimitives(TPrimitiveType type, unsigned long firstVertex, unsigned long count)
{
    if (type < PT_TRIANGLELIST || type > PT_POINTLIST)
        return;
    ORNA_GL(glDrawArrays(PRIMITIVE_MODES[type], static_cast<GLint>(firstVertex),
                         static_cast<GLsizei>(VertexCount(type, count))));
}

void COGLRenderSystem::DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count)
{
    if (type < PT_TRIANGLELIST || type > PT_POINTLIST)
        return;
    // A stride of 2 means 16-bit indices; any other value is read as 32-bit. SetIB must have set
    // it beforehand.
    const GLenum indexType = m_IndexStride == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // GL wants the start as a byte offset into the bound index buffer: firstIndex 6 with 2-byte
    // indices starts at byte 12.
    ORNA_GL(glDrawElements(PRIMITIVE_MODES[type], static_cast<GLsizei>(VertexCount(type, count)), indexType,
                           reinterpret_cast<const GLvoid*>(firstIndex * m_IndexStride)));
}

// Each push needs a PopMatrix of the same type. The stacks are GL's own and of limited depth; a
// push onto a full one is a GL error and changes nothing.
void COGLRenderSystem::PushMatrix(TMatrixType type)
{
    SelectMatrix(m_State, type);
    ORNA_GL(glPushMatrix());
}

void COGLRenderSystem::PopMatrix(TMatrixType type)
{
    SelectMatrix(m_State, type);
    ORNA_GL(glPopMatrix());
}

void COGLRenderSystem::LoadMatrix(TMatrixType type, const CMatrix4& matrix)
{
    SelectMatrix(m_State, type);
    // GL reads sixteen floats column by column, so Data() has to supply them in that order.
    ORNA_GL(glLoadMatrixf(matrix.Data()));
}

// GL multiplies on the right: the new matrix acts on the vertices before whatever was already
// loaded.
void COGLRenderSystem::MultMatrix(TMatrixType type, const CMatrix4& matrix)
{
    SelectMatrix(m_State, type);
    ORNA_GL(glMultMatrixf(matrix.Data()));
}

// Reading a matrix does not depend on the matrix mode, so only the texture unit is selected.
void COGLRenderSystem::GetMatrix(TMatrixType type, CMatrix4& matrix) const
{
    SelectMatrixUnit(m_State, type);
    ORNA_GL(glGetFloatv(MATRIX_QUERIES[type], matrix.Data()));
}

// Packs the colour as GL_UNSIGNED_BYTE colour arrays read it: on a little-endian machine the bytes
// lie in memory as red, green, blue, alpha. Alpha FF, blue 10, green 20 and red 30 (hexadecimal)
// give FF102030. Widening before the shift keeps a high alpha out of the sign bit of an int.
unsigned long COGLRenderSystem::ConvertColor(const CColor& color) const
{
    return static_cast<unsigned long>(color.GetAlpha()) << 24 | static_cast<unsigned long>(color.GetBlue()) << 16 |
           static_cast<unsigned long>(color.GetGreen()) << 8 | color.GetRed();
}

// Defines the texture's levels without contents; the pixels come later through COGLTexture. It
// binds on whichever unit is active and leaves that unit with no texture bound.
ITextureBase* COGLRenderSystem::CreateTexture(const CVector2<int>& size, TPixelFormat format, unsigned long flags)
{
    GLuint textureId = 0;
    ORNA_GL(glGenTextures(1, &textureId));
    m_State.BindTexture2D(textureId);
    ORNA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT));
    ORNA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT));
    const bool nearest = (flags & TEX_NEAREST) != 0;
    ORNA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR));
    ORNA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST));

    // A 256x64 texture has top level 8. Without mipmaps the top level is 0, which makes the
    // texture complete with its single level even though the minifying filter is a mipmap one.
    const int maxLevel = (flags & TEX_NOMIPMAP) ? 0 : TopMipmapLevel(size);
    ORNA_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel));
    const bool autoMipmaps = m_pCapabilities->HasCapability(CAP_HW_MIPMAPPING);
    const bool generated = maxLevel > 0 && autoMipmaps;
    // Levels the driver generates come with the first upload; generation switched on only after the empty level 0
    // is defined, so that it does not reduce that level for nothing.
    CVector2<int> levelSize = size;
    // For 256x64 without driver generation this defines nine levels, from 256x64 through 4x1 down
    // to 1x1; with generation only level 0.
    for (int level = 0; level <= (generated ? 0 : maxLevel); ++level)
    {
        ORNA_GL(glTexImage2D(GL_TEXTURE_2D, level, COGLTexture::GLFormat(format).Internal, levelSize.x, levelSize.y, 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        levelSize = HalvedSize(levelSize);
    }
    if (generated)
        ORNA_GL(glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE));
    m_State.BindTexture2D(0);
    return new COGLTexture(size, format, maxLevel > 0, autoMipmaps, textureId, m_State);
}

// Null switches texturing off on the unit and unbinds its texture. The unit is selected first
// because the other two calls act on the active one.
void COGLRenderSystem::SetTexture(unsigned int unit, const ITextureBase* texture)
{
    m_State.ActiveTexture(unit);
    m_State.EnableTexture2D(texture != nullptr);
    m_State.BindTexture2D(texture ? static_cast<const COGLTexture*>(texture)->GetTextureId() : 0);
}

// Sets the factors only; blending itself is switched by Enable with RENDER_ALPHABLEND.
void COGLRenderSystem::SetupAlphaBlending(TBlend src, TBlend dest)
{
    m_State.BlendFunc(BLEND_FACTORS[src], BLEND_FACTORS[dest]);
}

void COGLRenderSystem::SetupTextureUnit(unsigned int unit, TTextureOp op, TTextureArg firstArg, TTextureArg secondArg,
                                        const CColor& constant)
{
    m_State.EnableTexture2D(true);
    m_State.ActiveTexture(unit);
    m_State.TexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    // One call sets either the colour half or the alpha half of the combiner and leaves the other
    // as it was, so setting up both takes two calls.
    if (op < TXO_ALPHA_FIRSTARG)
    {
        m_State.TexEnv(GL_COMBINE_RGB_ARB, COMBINE_FUNCTIONS[op]);
        m_State.TexEnv(GL_SOURCE0_RGB_ARB, COMBINE_SOURCES[firstArg]);
        m_State.TexEnv(GL_SOURCE1_RGB_ARB, COMBINE_SOURCES[secondArg]);
        m_State.TexEnv(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
        m_State.TexEnv(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    }
    else
    {
        m_State.TexEnv(GL_COMBINE_ALPHA_ARB, COMBINE_FUNCTIONS[op]);
        m_State.TexEnv(GL_SOURCE0_ALPHA_ARB, COMBINE_SOURCES[firstArg]);
        m_State.TexEnv(GL_SOURCE1_ALPHA_ARB, COMBINE_SOURCES[secondArg]);
        m_State.TexEnv(GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA);
        m_State.TexEnv(GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA);
    }
    // GL keeps one constant colour per unit for both halves, so a later call with another constant
    // replaces it for the earlier half too.
    if (firstArg == TXA_CONSTANT || secondArg == TXA_CONSTANT)
    {
        float rgba[4];
        constant.ToFloat(rgba);
        m_State.TexEnvColor(rgba);
    }
}

// Parameters other than these three are ignored.
void COGLRenderSystem::Enable(TRenderParameter param, bool value)
{
    if (param == RENDER_ZWRITE)
        m_State.DepthMask(value);
    else if (param == RENDER_ALPHABLEND)
        m_State.Enable(GL_BLEND, value);
    else if (param == RENDER_BACKFACECULLING)
        m_State.Enable(GL_CULL_FACE, value);
}

namespace {

// Binds the program to the stage, or with null returns the stage to fixed-function processing. A stage without
// a profile never ran a program, so null leaves it as it is.
void BindStage(const IShaderBase* shader, TShaderType stage, CGprofile profile, const char* wrongType,
               const char* function)
{
    if (!shader)
    {
        if (profile == CG_PROFILE_UNKNOWN)
            return;
        // Disabling the profile is what brings fixed-function processing back; the program is then
        // unbound as well.
        ORNA_GL(cgGLDisableProfile(profile));
        ORNA_GL(cgGLUnbindProgram(profile));
        return;
    }
    // Checked before any Cg call, so a shader of the wrong type leaves the stage as it was.
    if (shader->GetType() != stage)
        ORNA_THROW(COGLException(wrongType, function));
    ORNA_GL(cgGLBindProgram(shader->GetProgram()));
    ORNA_GL(cgGLEnableProfile(profile));
}

} // namespace

IShaderBase* COGLRenderSystem::CreateShader(CGprogram program, TShaderType type)
{
    // A program the driver refuses goes with its wrapper.
    std::unique_ptr<COGLShader> shader(new COGLShader(program, type));
    // A program must be loaded before it can be bound, so it is done once here and BindStage only
    // has to bind.
    ORNA_GL(cgGLLoadProgram(program));
    return shader.release();
}

void COGLRenderSystem::SetVertexShader(const IShaderBase* shader)
{
    BindStage(shader, SHADER_VERTEX, m_VSProfile, "Incorrect shader type (Pixel Shader)",
              "COGLRenderSystem::SetVertexShader");
}

void COGLRenderSystem::SetPixelShader(const IShaderBase* shader)
{
    BindStage(shader, SHADER_PIXEL, m_PSProfile, "Incorrect shader type (Vertex Shader)",
              "COGLRenderSystem::SetPixelShader");
}

// Takes effect at the next BeginScene, which clears with it.
void COGLRenderSystem::SetClearColor(const CColor& color)
{
    m_ClearColor = color;
    float rgba[4];
    color.ToFloat(rgba);
    m_State.ClearColor(rgba);
}

} // namespace Orna
