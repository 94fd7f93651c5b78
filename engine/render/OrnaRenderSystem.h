// IRenderSystem: the contract between the engine and a rendering plug-in.
//
// The engine never calls a graphics API itself: every draw, state change, matrix, buffer, texture and shader goes
// through this interface, which a plug-in implements (it is registered with CRoot::AddRenderSystem and deleted by
// its plug-in). The base class carries what is the same for every API: the configuration options, the registry
// of render targets with the main window and the frame step, the capabilities (filled by the plug-in), the shader
// profiles and options per stage, and the clear colour.
//
// The order of the virtual operations is part of the plug-in contract.
#pragma once

#include <Orna/OrnaBuffer.h>
#include <Orna/OrnaColor.h>
#include <Orna/OrnaConfigOption.h>
#include <Orna/OrnaDeclaration.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaPixelUtils.h>
#include <Orna/OrnaRenderTypes.h>
#include <Orna/OrnaVector2.h>
#include <OrnaCg/Cg.h>

#include <map>
#include <string>

namespace Orna {

class CRenderSystemCapabilities;
class IRenderApp;
class IRenderTarget;
class IRenderWindow;
class IShaderBase;
class ITextureBase;

class ORNA_EXPORT IRenderSystem
{
public:
    // Default options, empty capabilities, no targets, opaque black clear colour.
    IRenderSystem();
    // Deletes the capabilities; a derived destructor calls the base Shutdown first, which deletes the targets.
    virtual ~IRenderSystem();
    IRenderSystem(const IRenderSystem&) = delete;
    IRenderSystem& operator=(const IRenderSystem&) = delete;

    // The display name; config.xml stores it under "RenderSystem".
    virtual const std::string& GetName() const = 0;
    // Reads the options, creates the main window and returns it. The base version returns null.
    virtual IRenderWindow* Initialise(bool autoCreateWindow, const std::string& windowTitle);
    // Creates a window, attaches it as the main window, sets up the API for the first window and returns it.
    virtual IRenderWindow* CreateRenderWindow(const std::string& title, unsigned int width, unsigned int height,
                                              unsigned int colourDepth, bool fullScreen) = 0;
    // Shutdown, then Initialise(true, "ORNA Render Window").
    virtual void Reinitialise() = 0;
    // Stops the frame loop and deletes every render target. May run more than once.
    virtual void Shutdown();
    // Before a target is drawn: clears the colour, depth and stencil buffers.
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Prints the API's vendor, renderer and version on the standard output.
    virtual void PrintInfos() = 0;

    // Buffers of `count` elements of `stride` bytes with undefined contents; `flags` go to the render system.
    // The caller owns the result (see CBuffer, which the typed templates below return).
    virtual IBufferBase* CreateVB(unsigned long count, unsigned long stride, unsigned long flags) = 0;
    // `stride` is the index size: 2 or 4 bytes.
    virtual IBufferBase* CreateIB(unsigned long count, unsigned long stride, unsigned long flags) = 0;
    // The caller owns the result.
    virtual IDeclaration* CreateDeclaration(const TDeclarationElement* elements, unsigned long count) = 0;
    // The source of the current declaration's elements of `stream`; vertex 0 of later draws is element
    // `minVertex` of the buffer; `maxVertex` is the highest vertex index the next draw uses.
    virtual void SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride, unsigned long minVertex,
                       unsigned long maxVertex) = 0;
    // `stride` 2 means 16-bit indices, anything else 32-bit.
    virtual void SetIB(const IBufferBase* buffer, unsigned long stride) = 0;
    // Makes the declaration current and resets the vertex-array and texturing state.
    virtual void SetDeclaration(const IDeclaration* declaration) = 0;
    // `count` primitives (not vertices) from consecutive vertices starting at `firstVertex`.
    virtual void DrawPrimitives(TPrimitiveType type, unsigned long firstVertex, unsigned long count) = 0;
    // `count` primitives from the bound index buffer, starting at index `firstIndex`.
    virtual void DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count) = 0;

    virtual void PushMatrix(TMatrixType type) = 0;
    virtual void PopMatrix(TMatrixType type) = 0;
    virtual void LoadMatrix(TMatrixType type, const CMatrix4& matrix) = 0;
    // Current matrix = current x `matrix`.
    virtual void MultMatrix(TMatrixType type, const CMatrix4& matrix) = 0;
    virtual void GetMatrix(TMatrixType type, CMatrix4& matrix) const = 0;

    // The colour as the render system expects it in ELT_TYPE_COLOR vertex elements.
    virtual unsigned long ConvertColor(const CColor& color) const = 0;

    // A texture with undefined contents; `flags` bit 0 (TEX_NOMIPMAP) asks for no mipmap levels, bit 1
    // (TEX_NEAREST) for sampling without filtering. The caller adopts the returned reference. May throw any
    // std::exception.
    virtual ITextureBase* CreateTexture(const CVector2<int>& size, TPixelFormat format, unsigned long flags) = 0;
    // Binds the texture to the unit and enables texturing there; null disables texturing on that unit.
    virtual void SetTexture(unsigned int unit, const ITextureBase* texture) = 0;

    // Fills the options with the built-in ones: "Video Mode", "Color Depth", "Fullscreen".
    virtual void InitConfigOptions();
    // Sets the value of an existing option; an unknown name is logged and ignored. Values are not checked.
    virtual void SetConfigOption(const std::string& name, const std::string& value);
    // A copy of the options.
    virtual std::map<std::string, _ConfigOption> GetConfigOptions() const;

    // Blend factors; blending itself is switched by Enable(RENDER_ALPHABLEND, ...).
    virtual void SetupAlphaBlending(TBlend src, TBlend dest) = 0;
    // Configures a texture unit's combiner for the colour or the alpha channel; `constant` serves TXA_CONSTANT.
    virtual void SetupTextureUnit(unsigned int unit, TTextureOp op, TTextureArg firstArg, TTextureArg secondArg,
                                  const CColor& constant) = 0;
    // Switches depth writes, blending or back-face culling; culling is off until it is switched on.
    virtual void Enable(TRenderParameter param, bool value) = 0;

    // Wraps a compiled program into a shader object; the caller adopts the returned reference.
    virtual IShaderBase* CreateShader(CGprogram program, TShaderType type) = 0;
    // Binds a program to its stage; null returns the stage to fixed-function processing.
    virtual void SetVertexShader(const IShaderBase* shader) = 0;
    virtual void SetPixelShader(const IShaderBase* shader) = 0;
    virtual void SetClearColor(const CColor& color) = 0;

    // Registers the target under its name (an existing name keeps its target); `isMainWindow` also makes it the
    // main window. The render system then owns it.
    void AttachRenderTarget(IRenderTarget& target, bool isMainWindow);
    // Removes the target from the registry without deleting it; null when the name is not registered.
    IRenderTarget* DetachRenderTarget(const std::string& name);
    IRenderTarget* GetRenderTarget(const std::string& name);
    // Removes the target and deletes it; nothing happens for a name that is not registered.
    void DestroyRenderTarget(const std::string& name);

    // Before the first frame: every target resets its statistics and initialises its application.
    void InitAllRenderTargets();
    // One frame: stops the loop when the main window was closed, then draws every active, auto-updated target.
    void UpdateAllRenderTargets();

    // Attaches the application to the main window, or to the target of that name; false when there is none.
    // Null detaches the target's application (IRenderTarget::SetRenderApp).
    bool SetRenderApp(IRenderApp* app);
    bool SetRenderApp(IRenderApp* app, const std::string& targetName);

    // The main window; null until a target is attached as the main window.
    const IRenderWindow* GetRenderWindow() const;

    CGprofile GetShaderProfile(TShaderType type) const;
    const char* const* GetShaderOptions(TShaderType type) const;
    const CRenderSystemCapabilities* GetCapabilities() const;

    // Typed buffers: `size` elements, filled from `data` when it is not null.
    template <class T>
    CBuffer<T> CreateVertexBuffer(unsigned long size, unsigned long flags, const T* data = nullptr)
    {
        CBuffer<T> buffer(CreateVB(size, sizeof(T), flags));
        if (data)
            buffer.Fill(data, size);
        return buffer;
    }

    template <class T>
    CBuffer<T> CreateIndexBuffer(unsigned long size, unsigned long flags, const T* data = nullptr)
    {
        CBuffer<T> buffer(CreateIB(size, sizeof(T), flags));
        if (data)
            buffer.Fill(data, size);
        return buffer;
    }

protected:
    IRenderWindow* m_pRenderWindow;
    std::map<std::string, IRenderTarget*> m_RenderTargets;
    CRenderSystemCapabilities* m_pCapabilities;
    std::map<std::string, _ConfigOption> m_ConfigOptions;
    CGprofile m_VSProfile;
    CGprofile m_PSProfile;
    const char* m_VSOptions[2];
    const char* m_PSOptions[2];
    CColor m_ClearColor;
};

// The root's active render system, for engine code that draws or creates render-system objects; asserts that
// one is active.
ORNA_EXPORT IRenderSystem& ActiveRenderSystem();

} // namespace Orna
