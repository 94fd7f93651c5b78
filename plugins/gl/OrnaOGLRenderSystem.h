// COGLRenderSystem: the engine's render system on OpenGL 1.x with ARB extensions.
//
// The plug-in's start function creates the one instance and registers it with the root; its stop function
// deletes it. Besides the built-in options it has "Display", the window layer the windows are drawn through: one
// of the layers of the build (platform/window/WindowLayers.h), "X11" or "Headless"; by default the first that can
// start when the render system is made (X11 when a display can be opened). Initialise reads the options, opens
// the main window (CWin32Window) through that layer with its context and, for the
// first window of a context's life, runs the GL start-up: extension entry points, capabilities and their report,
// default state. Buffers are OpenGL buffer objects (OrnaOGLBuffer.h), declarations per-stream element lists
// (OrnaOGLDeclaration.h). The state set between draws goes through a cache of the context's state
// (OrnaOGLStateCache.h), so that a value GL already holds is not set again. Every call needs the main window's
// context current on the calling thread.
#pragma once

#include "OrnaOGLStateCache.h"

#include <Orna/OrnaRenderSystem.h>

#include <string>

namespace Orna {

namespace WindowLayer {
struct TLayer;
}

class COGLDeclaration;
class CRenderSystemCapabilities;

class COGLRenderSystem : public IRenderSystem
{
public:
    COGLRenderSystem();
    // Shuts down (the base version), which destroys the windows.
    ~COGLRenderSystem() override;

    // "OpenGL".
    const std::string& GetName() const override;
    // Parses "Video Mode" (width x height, lower-case x), "Color Depth" (not 0), "Fullscreen" and "Display" (a
    // layer of the build), then creates the main window; the flag is ignored. Raises COGLException for a missing
    // or unusable option.
    IRenderWindow* Initialise(bool autoCreateWindow, const std::string& windowTitle) override;
    IRenderWindow* CreateRenderWindow(const std::string& title, unsigned int width, unsigned int height,
                                      unsigned int colourDepth, bool fullScreen) override;
    void Reinitialise() override;
    // The base version; the next window's new context then gets the GL start-up again.
    void Shutdown() override;
    void BeginScene() override;
    void EndScene() override;
    void PrintInfos() override;
    // The built-in options and "Display".
    void InitConfigOptions() override;

    IBufferBase* CreateVB(unsigned long count, unsigned long stride, unsigned long flags) override;
    IBufferBase* CreateIB(unsigned long count, unsigned long stride, unsigned long flags) override;
    IDeclaration* CreateDeclaration(const TDeclarationElement* elements, unsigned long count) override;
    // Points the arrays of the current declaration's elements of `stream` into the buffer, `minVertex` vertices
    // in; `maxVertex` is not used. Every texture-coordinate usage feeds texture unit 0.
    void SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride, unsigned long minVertex,
               unsigned long maxVertex) override;
    void SetIB(const IBufferBase* buffer, unsigned long stride) override;
    // Also switches off every vertex array, texturing on units 0 to 3 (leaving unit 3 active) and sets the
    // current colour to opaque white.
    void SetDeclaration(const IDeclaration* declaration) override;
    // A type outside the enumeration draws nothing.
    void DrawPrimitives(TPrimitiveType type, unsigned long firstVertex, unsigned long count) override;
    void DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count) override;

    // For a texture matrix these make its unit active first; the matrix mode and active unit stay changed.
    void PushMatrix(TMatrixType type) override;
    void PopMatrix(TMatrixType type) override;
    void LoadMatrix(TMatrixType type, const CMatrix4& matrix) override;
    void MultMatrix(TMatrixType type, const CMatrix4& matrix) override;
    void GetMatrix(TMatrixType type, CMatrix4& matrix) const override;

    // Red, green, blue and alpha bytes in memory order: the word 0xAABBGGRR.
    unsigned long ConvertColor(const CColor& color) const override;

    // Defines level 0 and, unless the driver generates them from each upload of level 0, every mipmap level.
    ITextureBase* CreateTexture(const CVector2<int>& size, TPixelFormat format, unsigned long flags) override;
    void SetTexture(unsigned int unit, const ITextureBase* texture) override;

    void SetupAlphaBlending(TBlend src, TBlend dest) override;
    // Enables texturing on the unit active when called, then configures unit `unit`'s colour (op < 3) or alpha
    // combiner; the other channel is left as it was.
    void SetupTextureUnit(unsigned int unit, TTextureOp op, TTextureArg firstArg, TTextureArg secondArg,
                          const CColor& constant) override;
    // RENDER_ZWRITE switches depth writes only, never the depth test; RENDER_BACKFACECULLING drops triangles that
    // are clockwise in window coordinates.
    void Enable(TRenderParameter param, bool value) override;

    // Wraps the program in a COGLShader (OrnaOGLShader.h) and loads it into the current context.
    IShaderBase* CreateShader(CGprogram program, TShaderType type) override;
    // Binds a vertex program and enables the stage's profile; null returns the stage to fixed function. A pixel
    // program raises COGLException and leaves the stage as it was. SetPixelShader is the same for pixel programs.
    void SetVertexShader(const IShaderBase* shader) override;
    void SetPixelShader(const IShaderBase* shader) override;
    void SetClearColor(const CColor& color) override;

    // Fills `capabilities` from a GL_EXTENSIONS string, an extension counting as advertised when its name occurs
    // anywhere in it; `textureUnits` is the context's unit count, used when multitexturing is advertised.
    static void DetectCapabilities(const std::string& extensions, unsigned short textureUnits,
                                   CRenderSystemCapabilities& capabilities);

private:
    // The layer "Display" names, or the automatic choice when it names none.
    const WindowLayer::TLayer& ChosenWindowLayer() const;
    // Extension entry points, capabilities and their report, Cg profiles, default state.
    void InitialiseGL();
    // The context's Cg profile and options of each stage the capabilities offer.
    void InitialiseShaderProfiles();
    void LoadExtensions();
    // Stores the entry point `name` in `function`; raises COGLException when the library has none.
    template <class TFunction>
    void LoadExtension(TFunction& function, const char* name);
    // The entry point `name`, or null.
    template <class TFunction>
    TFunction LookUpExtension(const char* name) const;

    const COGLDeclaration* m_pDeclaration;
    unsigned long m_IndexStride;
    std::string m_Extensions;
    bool m_GLInitialised;
    // Reading a matrix may select a texture unit, which the cache must see, so it changes in const calls too.
    mutable COGLStateCache m_State;
};

} // namespace Orna
