// CRecordingRenderSystem: a render system that draws nothing and records every call.
//
// Each call is written to Calls() as one line ("SetVB(0, VB1, 36, 0, 2)", "DrawIndexedPrimitives(0, 0, 12)");
// buffers and declarations get names in creation order (VB1, IB2, Decl3) and record their locks and deletion in
// the same list; textures record their uploads under their registered name. Buffers keep their bytes, so tests read
// what the engine wrote. Matrices are kept in stacks as a real render system keeps them. Capabilities, profiles and the
// main window can be set up by the test.
#pragma once

#include "OrnaStandInWindow.h"

#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaRenderSystemCapabilities.h>

#include <map>
#include <string>
#include <vector>

namespace Orna::Tests {

class CRecordingRenderSystem : public IRenderSystem
{
public:
    explicit CRecordingRenderSystem(const std::string& name = "Recording");
    ~CRecordingRenderSystem() override;

    std::vector<std::string>& Calls() { return m_Calls; }
    // The calls recorded since the last ClearCalls, then forgets them.
    std::vector<std::string> TakeCalls();
    CRenderSystemCapabilities& Capabilities() { return *m_pCapabilities; }
    void SetShaderProfiles(CGprofile vertex, CGprofile pixel);
    int ShutdownCount() const { return m_ShutdownCount; }
    CStandInWindow* MainWindow() const;
    const CColor& ClearColor() const { return m_ClearColor; }

    // The bytes of a buffer this render system made, and its recorded name.
    static const std::vector<unsigned char>& BufferBytes(const IBufferBase* buffer);
    static std::string NameOf(const IBufferBase* buffer);
    static std::string NameOf(const IDeclaration* declaration);
    // A texture's registered name, or "unnamed".
    static std::string NameOf(const ITextureBase* texture);
    // The memory copy of a texture this render system made, as its last upload sent it.
    static const CImage& TexelsOf(const ITextureBase* texture);
    // Makes CreateTexture throw a standard exception with that text (null: create again).
    void FailTextures(const char* message) { m_TextureFailure = message; }
    static std::string NameOf(const IShaderBase* shader);
    static const std::vector<TDeclarationElement>& ElementsOf(const IDeclaration* declaration);

    const std::string& GetName() const override;
    IRenderWindow* Initialise(bool autoCreateWindow, const std::string& windowTitle) override;
    IRenderWindow* CreateRenderWindow(const std::string& title, unsigned int width, unsigned int height,
                                      unsigned int colourDepth, bool fullScreen) override;
    void Reinitialise() override;
    void Shutdown() override;
    void BeginScene() override;
    void EndScene() override;
    void PrintInfos() override;
    IBufferBase* CreateVB(unsigned long count, unsigned long stride, unsigned long flags) override;
    IBufferBase* CreateIB(unsigned long count, unsigned long stride, unsigned long flags) override;
    IDeclaration* CreateDeclaration(const TDeclarationElement* elements, unsigned long count) override;
    void SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride, unsigned long minVertex,
               unsigned long maxVertex) override;
    void SetIB(const IBufferBase* buffer, unsigned long stride) override;
    void SetDeclaration(const IDeclaration* declaration) override;
    void DrawPrimitives(TPrimitiveType type, unsigned long firstVertex, unsigned long count) override;
    void DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count) override;
    void PushMatrix(TMatrixType type) override;
    void PopMatrix(TMatrixType type) override;
    void LoadMatrix(TMatrixType type, const CMatrix4& matrix) override;
    void MultMatrix(TMatrixType type, const CMatrix4& matrix) override;
    void GetMatrix(TMatrixType type, CMatrix4& matrix) const override;
    unsigned long ConvertColor(const CColor& color) const override;
    ITextureBase* CreateTexture(const CVector2<int>& size, TPixelFormat format, unsigned long flags) override;
    void SetTexture(unsigned int unit, const ITextureBase* texture) override;
    void SetupAlphaBlending(TBlend src, TBlend dest) override;
    void SetupTextureUnit(unsigned int unit, TTextureOp op, TTextureArg firstArg, TTextureArg secondArg,
                          const CColor& constant) override;
    void Enable(TRenderParameter param, bool value) override;
    // A shader on the real Cg program, named in creation order with the buffers (Shader4); it records its
    // parameters ("SetParameter(Shader4, Scale, 2, 0, 0, 0)", 16 values for a matrix) and its deletion in
    // Calls(), so it must go before the render system.
    IShaderBase* CreateShader(CGprogram program, TShaderType type) override;
    void SetVertexShader(const IShaderBase* shader) override;
    void SetPixelShader(const IShaderBase* shader) override;
    void SetClearColor(const CColor& color) override;

private:
    std::string NextName(const std::string& prefix);
    void Record(const std::string& call);

    std::string m_Name;
    std::vector<std::string> m_Calls;
    int m_Created = 0;
    int m_ShutdownCount = 0;
    const char* m_TextureFailure = nullptr;
    std::map<TMatrixType, std::vector<CMatrix4>> m_Matrices;
};

} // namespace Orna::Tests
