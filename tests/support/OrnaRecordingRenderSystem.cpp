/*
 * Implements a render system that draws nothing and instead writes its operations as text into one
 * list, which TakeCalls hands over and empties. The buffers, declarations, textures and shaders it
 * creates refer to the same list and add their own locks, uploads or deletions, so the order
 * across objects is kept and the system has to outlive them. Some state is real: matrices are
 * computed on one stack per type, and buffers keep their bytes. Static helpers turn the interface
 * pointers back into the recording classes to read names and contents.
 */
#include "OrnaRecordingRenderSystem.h"

#include <Orna/OrnaShaderBase.h>
#include <Orna/OrnaStringConverter.h>
#include <Orna/OrnaTextureBase.h>

#include <iostream>
#include <sstream>
#include <stdexcept>

namespace Orna::Tests {

namespace {

// A buffer in plain memory of count * stride bytes, so 4 elements of 12 bytes take 48. What a
// caller writes through Lock stays there for BufferBytes to return.
class CRecordingBuffer : public IBufferBase
{
public:
    CRecordingBuffer(std::vector<std::string>& calls, const std::string& name, unsigned long count,
                     unsigned long stride)
        : IBufferBase(count), m_Calls(calls), m_Name(name), m_Bytes(count * stride)
    {
    }

    ~CRecordingBuffer() override { m_Calls.push_back("Delete(" + m_Name + ")"); }

    // The offset counts bytes, not elements, and the caller must keep it within the buffer. Size
    // and flags are only recorded; they do not limit what can be written through the pointer.
    void* Lock(unsigned long offset, unsigned long size, unsigned long flags) override
    {
        std::ostringstream call;
        call << "Lock(" << m_Name << ", " << offset << ", " << size << ", " << flags << ")";
        m_Calls.push_back(call.str());
        return m_Bytes.data() + offset;
    }

    void Unlock() override { m_Calls.push_back("Unlock(" + m_Name + ")"); }

    std::vector<std::string>& m_Calls;
    std::string m_Name;
    std::vector<unsigned char> m_Bytes;
};

// Keeps its own copy of the elements, so ElementsOf still works after the caller's array is gone.
class CRecordingDeclaration : public IDeclaration
{
public:
    CRecordingDeclaration(std::vector<std::string>& calls, const std::string& name,
                          std::vector<TDeclarationElement> elements)
        : m_Calls(calls), m_Name(name), m_Elements(std::move(elements))
    {
    }

    ~CRecordingDeclaration() override { m_Calls.push_back("Delete(" + m_Name + ")"); }

    std::vector<std::string>& m_Calls;
    std::string m_Name;
    std::vector<TDeclarationElement> m_Elements;
};

// Records its uploads; its texels stay in the memory copy.
class CRecordingTexture : public ITextureBase
{
public:
    CRecordingTexture(std::vector<std::string>& calls, const CVector2<int>& size, TPixelFormat format, bool hasMipmaps,
                      bool autoMipmaps)
        : ITextureBase(size, format, hasMipmaps, autoMipmaps), m_Calls(calls)
    {
    }

    void Update(const CRectangle& rect) override
    {
        // The name is looked up at each upload, so the text shows the name the texture has at that
        // moment, or "unnamed".
        std::ostringstream call;
        call << "Update(" << CRecordingRenderSystem::NameOf(this) << ", " << rect << ")";
        m_Calls.push_back(call.str());
    }

    // Reads the base class's image, so the contents can be checked although Update sends nothing
    // anywhere.
    const CImage& Texels() const { return m_Data; }

    std::vector<std::string>& m_Calls;
};

// A shader object on a real Cg program; its parameter values are recorded, not sent anywhere.
class CRecordingShader : public IShaderBase
{
public:
    CRecordingShader(std::vector<std::string>& calls, const std::string& name, CGprogram program, TShaderType type)
        : IShaderBase(program, type), m_Calls(calls), m_Name(name)
    {
    }

    // A derived destructor runs before that of its base, so the deletion is recorded before
    // IShaderBase does any cleaning up of its own.
    ~CRecordingShader() override { m_Calls.push_back("Delete(" + m_Name + ")"); }

    void SetParameter(const std::string& name, const CMatrix4& value) override { Record(name, value.Data(), 16); }
    // The pointer must lead to four floats, since Record reads that many whatever the parameter's
    // type in the program.
    void SetParameter(const std::string& name, const float* value) override { Record(name, value, 4); }

    std::vector<std::string>& m_Calls;
    std::string m_Name;

private:
    void Record(const std::string& name, const float* values, int count)
    {
        std::ostringstream call;
        call << "SetParameter(" << m_Name << ", " << name;
        for (int i = 0; i < count; ++i)
            call << ", " << values[i];
        call << ")";
        m_Calls.push_back(call.str());
    }
};

// Formats a call as it appears in the list. The fold runs through the arguments from left to
// right, and the separator is empty for the first one only: Call("SetIB", "IB2", 2) gives
// "SetIB(IB2, 2)". A bool prints as 1 or 0.
template <class... TArguments>
std::string Call(const char* name, const TArguments&... arguments)
{
    std::ostringstream call;
    call << name << "(";
    const char* separator = "";
    ((call << separator << arguments, separator = ", "), ...);
    call << ")";
    return call.str();
}

// Upper-case digits without leading zeros: 255 becomes 0xFF and 10 becomes 0xA.
std::string Hex(unsigned long value)
{
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << value;
    return text.str();
}

} // namespace

CRecordingRenderSystem::CRecordingRenderSystem(const std::string& name) : m_Name(name)
{
    // Each stack starts with one identity matrix, so back() is valid before anything was loaded.
    // The loop counts through the enumeration and needs the types between the two ends to have
    // consecutive values.
    for (int type = MAT_MODELVIEW; type <= MAT_TEXTURE_3; ++type)
        m_Matrices[static_cast<TMatrixType>(type)].push_back(CMatrix4::MakeIdentity());
}

CRecordingRenderSystem::~CRecordingRenderSystem()
{
    // Names the base version directly, so destroying the system does not add to m_ShutdownCount.
    IRenderSystem::Shutdown();
}

std::vector<std::string> CRecordingRenderSystem::TakeCalls()
{
    std::vector<std::string> calls;
    // The swap moves the lines out and leaves an empty list in place. The list object itself stays
    // where it is, which the references held by the created objects depend on.
    calls.swap(m_Calls);
    return calls;
}

void CRecordingRenderSystem::SetShaderProfiles(CGprofile vertex, CGprofile pixel)
{
    m_VSProfile = vertex;
    m_PSProfile = pixel;
}

CStandInWindow* CRecordingRenderSystem::MainWindow() const
{
    // The unchecked cast relies on the window having come from CreateRenderWindow, which makes
    // only CStandInWindow objects. Without a window the result is null.
    return static_cast<CStandInWindow*>(m_pRenderWindow);
}

const std::vector<unsigned char>& CRecordingRenderSystem::BufferBytes(const IBufferBase* buffer)
{
    // The pointer must not be null. The cast to a reference throws std::bad_cast when the buffer
    // is of another class, so a wrong object ends the test instead of being misread.
    return dynamic_cast<const CRecordingBuffer&>(*buffer).m_Bytes;
}

std::string CRecordingRenderSystem::NameOf(const IBufferBase* buffer)
{
    return buffer ? dynamic_cast<const CRecordingBuffer&>(*buffer).m_Name : "null";
}

std::string CRecordingRenderSystem::NameOf(const ITextureBase* texture)
{
    // Unlike the other overloads this one needs a texture; SetTexture deals with null before
    // calling it.
    return texture->GetName().empty() ? "unnamed" : texture->GetName();
}

const CImage& CRecordingRenderSystem::TexelsOf(const ITextureBase* texture)
{
    return dynamic_cast<const CRecordingTexture&>(*texture).Texels();
}

std::string CRecordingRenderSystem::NameOf(const IShaderBase* shader)
{
    return shader ? dynamic_cast<const CRecordingShader&>(*shader).m_Name : "null";
}

std::string CRecordingRenderSystem::NameOf(const IDeclaration* declaration)
{
    return declaration ? dynamic_cast<const CRecordingDeclaration&>(*declaration).m_Name : "null";
}

const std::vector<TDeclarationElement>& CRecordingRenderSystem::ElementsOf(const IDeclaration* declaration)
{
    return dynamic_cast<const CRecordingDeclaration&>(*declaration).m_Elements;
}

const std::string& CRecordingRenderSystem::GetName() const
{
    return m_Name;
}

IRenderWindow* CRecordingRenderSystem::Initialise(bool, const std::string& windowTitle)
{
    // The mode reads as width, "x", height: "800x600" splits at position 3 into 800 and 600.
    // Without an "x" the whole text is taken as the width and the height becomes 0.
    const std::string mode = m_ConfigOptions["Video Mode"].Value;
    const std::string::size_type x = mode.find('x');
    const unsigned int width = CStringConverter::ParseUnsignedInt(mode.substr(0, x));
    const unsigned int height = x == std::string::npos ? 0 : CStringConverter::ParseUnsignedInt(mode.substr(x + 1));
    return CreateRenderWindow(windowTitle, width, height,
                              CStringConverter::ParseUnsignedInt(m_ConfigOptions["Color Depth"].Value),
                              CStringConverter::ParseBool(m_ConfigOptions["Fullscreen"].Value));
}

IRenderWindow* CRecordingRenderSystem::CreateRenderWindow(const std::string& title, unsigned int width,
                                                          unsigned int height, unsigned int colourDepth,
                                                          bool fullScreen)
{
    Record(Call("CreateRenderWindow", title, width, height, colourDepth, fullScreen));
    // The window receives the address of the call list, so it can add its own lines in sequence
    // with those of the render system.
    CStandInWindow* window = new CStandInWindow(&m_Calls);
    window->Create(title, width, height, colourDepth, fullScreen);
    AttachRenderTarget(*window, true);
    return window;
}

void CRecordingRenderSystem::Reinitialise()
{
    // Goes through the counting Shutdown, so each call raises m_ShutdownCount by one. Initialise
    // then reads the options again, which is how a changed mode or colour depth takes effect.
    Shutdown();
    Initialise(true, "ORNA Render Window");
}

void CRecordingRenderSystem::Shutdown()
{
    // Shutdowns are counted and not recorded, so they never appear among the calls a test
    // compares.
    ++m_ShutdownCount;
    IRenderSystem::Shutdown();
}

void CRecordingRenderSystem::BeginScene()
{
    Record("BeginScene");
}

void CRecordingRenderSystem::EndScene()
{
    Record("EndScene");
}

void CRecordingRenderSystem::PrintInfos()
{
    std::cout << "Recording render system " << m_Name << "\n";
}

IBufferBase* CRecordingRenderSystem::CreateVB(unsigned long count, unsigned long stride, unsigned long flags)
{
    // The name is drawn once and used for both the recorded line and the object, so later Lock,
    // SetVB and Delete lines can be matched with the creation.
    const std::string name = NextName("VB");
    Record(Call("CreateVB", name, count, stride, flags));
    return new CRecordingBuffer(m_Calls, name, count, stride);
}

IBufferBase* CRecordingRenderSystem::CreateIB(unsigned long count, unsigned long stride, unsigned long flags)
{
    const std::string name = NextName("IB");
    Record(Call("CreateIB", name, count, stride, flags));
    return new CRecordingBuffer(m_Calls, name, count, stride);
}

IDeclaration* CRecordingRenderSystem::CreateDeclaration(const TDeclarationElement* elements, unsigned long count)
{
    const std::string name = NextName("Decl");
    Record(Call("CreateDeclaration", name, count));
    // The range copies exactly `count` elements, so the array must hold at least that many.
    return new CRecordingDeclaration(m_Calls, name, std::vector<TDeclarationElement>(elements, elements + count));
}

void CRecordingRenderSystem::SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride,
                                   unsigned long minVertex, unsigned long maxVertex)
{
    Record(Call("SetVB", stream, NameOf(buffer), stride, minVertex, maxVertex));
}

void CRecordingRenderSystem::SetIB(const IBufferBase* buffer, unsigned long stride)
{
    Record(Call("SetIB", NameOf(buffer), stride));
}

void CRecordingRenderSystem::SetDeclaration(const IDeclaration* declaration)
{
    Record(Call("SetDeclaration", NameOf(declaration)));
}

void CRecordingRenderSystem::DrawPrimitives(TPrimitiveType type, unsigned long firstVertex, unsigned long count)
{
    Record(Call("DrawPrimitives", static_cast<int>(type), firstVertex, count));
}

void CRecordingRenderSystem::DrawIndexedPrimitives(TPrimitiveType type, unsigned long firstIndex, unsigned long count)
{
    Record(Call("DrawIndexedPrimitives", static_cast<int>(type), firstIndex, count));
}

void CRecordingRenderSystem::PushMatrix(TMatrixType type)
{
    Record(Call("PushMatrix", static_cast<int>(type)));
    // Pushes a copy of the top, so the current matrix is unchanged and later loads or products
    // leave the saved one below it alone.
    m_Matrices[type].push_back(m_Matrices[type].back());
}

void CRecordingRenderSystem::PopMatrix(TMatrixType type)
{
    Record(Call("PopMatrix", static_cast<int>(type)));
    // The last matrix is never removed, because the other matrix methods use back() without
    // checking. A surplus pop is still recorded.
    if (m_Matrices[type].size() > 1)
        m_Matrices[type].pop_back();
}

void CRecordingRenderSystem::LoadMatrix(TMatrixType type, const CMatrix4& matrix)
{
    Record(Call("LoadMatrix", static_cast<int>(type)));
    m_Matrices[type].back() = matrix;
}

void CRecordingRenderSystem::MultMatrix(TMatrixType type, const CMatrix4& matrix)
{
    Record(Call("MultMatrix", static_cast<int>(type)));
    // The new matrix goes on the right of the current one; matrix products depend on the order, so
    // swapping the two would change the result.
    m_Matrices[type].back() = m_Matrices[type].back() * matrix;
}

void CRecordingRenderSystem::GetMatrix(TMatrixType type, CMatrix4& matrix) const
{
    // Being const, the method looks the stack up with at(), which adds no entry. The constructor
    // has filled in the types it runs through.
    matrix = m_Matrices.at(type).back();
}

// Packs red into the lowest byte and alpha into the highest, so opaque red becomes 0xFF0000FF. The
// memory order holds on a little-endian machine, where the lowest byte comes first.
unsigned long CRecordingRenderSystem::ConvertColor(const CColor& color) const
{
    // Red, green, blue, alpha in memory, as OpenGL wants vertex colours.
    return static_cast<unsigned long>(color.GetAlpha()) << 24 | static_cast<unsigned long>(color.GetBlue()) << 16 |
           static_cast<unsigned long>(color.GetGreen()) << 8 | color.GetRed();
}

ITextureBase* CRecordingRenderSystem::CreateTexture(const CVector2<int>& size, TPixelFormat format, unsigned long flags)
{
    // Lets a test make texture creation fail on demand. It throws before anything is recorded, so
    // a failed attempt leaves no line in the list.
    if (m_TextureFailure)
        throw std::runtime_error(m_TextureFailure);
    std::ostringstream call;
    call << "CreateTexture(" << size.x << "x" << size.y << ", " << FormatToString(format) << ", " << flags << ")";
    Record(call.str());
    // A 1 x 1 texture has no smaller level and so gets no mipmaps even without the flag; one side
    // longer than 1 is enough, as with 4 x 1.
    const bool hasMipmaps = !(flags & TEX_NOMIPMAP) && (size.x > 1 || size.y > 1);
    return new CRecordingTexture(m_Calls, size, format, hasMipmaps, m_pCapabilities->HasCapability(CAP_HW_MIPMAPPING));
}

void CRecordingRenderSystem::SetTexture(unsigned int unit, const ITextureBase* texture)
{
    // Null is a valid argument here and is recorded as "null", as when a unit is left without a
    // texture.
    Record(Call("SetTexture", unit, texture ? NameOf(texture) : "null"));
}

void CRecordingRenderSystem::SetupAlphaBlending(TBlend src, TBlend dest)
{
    Record(Call("SetupAlphaBlending", static_cast<int>(src), static_cast<int>(dest)));
}

void CRecordingRenderSystem::SetupTextureUnit(unsigned int unit, TTextureOp op, TTextureArg firstArg,
                                              TTextureArg secondArg, const CColor& constant)
{
    Record(Call("SetupTextureUnit", unit, static_cast<int>(op), static_cast<int>(firstArg), static_cast<int>(secondArg),
                Hex(constant.ToARGB())));
}

void CRecordingRenderSystem::Enable(TRenderParameter param, bool value)
{
    Record(Call("Enable", static_cast<int>(param), value));
}

IShaderBase* CRecordingRenderSystem::CreateShader(CGprogram program, TShaderType type)
{
    // The stage is recorded as its number, so a vertex program made first reads
    // "CreateShader(Shader1, 0)".
    const std::string name = NextName("Shader");
    Record(Call("CreateShader", name, static_cast<int>(type)));
    return new CRecordingShader(m_Calls, name, program, type);
}

void CRecordingRenderSystem::SetVertexShader(const IShaderBase* shader)
{
    Record(Call("SetVertexShader", NameOf(shader)));
}

void CRecordingRenderSystem::SetPixelShader(const IShaderBase* shader)
{
    Record(Call("SetPixelShader", NameOf(shader)));
}

void CRecordingRenderSystem::SetClearColor(const CColor& color)
{
    Record(Call("SetClearColor", Hex(color.ToARGB())));
    m_ClearColor = color;
}

std::string CRecordingRenderSystem::NextName(const std::string& prefix)
{
    // One counter serves all prefixes: a vertex buffer, an index buffer and a declaration made in
    // turn are VB1, IB2 and Decl3. TakeCalls does not reset it, so a name is never used twice by
    // one render system.
    return prefix + std::to_string(++m_Created);
}

void CRecordingRenderSystem::Record(const std::string& call)
{
    m_Calls.push_back(call);
}

} // namespace Orna::Tests
