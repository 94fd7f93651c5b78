// The GL state the render system leaves behind: vertex arrays from declarations and buffers, buffer mappings,
// matrices, texture combiners and colours.
#include "OrnaOGLBuffer.h"
#include "OrnaOGLDeclaration.h"
#include "OrnaOGLException.h"
#include "OrnaOGLExtensions.h"
#include "OrnaOGLRenderSystem.h"
#include "OrnaOGLTexture.h"
#include "OrnaTestDisplay.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaRenderSystem.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaTextureBase.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

using namespace Orna;
using namespace Orna::Tests;

namespace {

// The vertex of a model: position, normal, colour, texture coordinates.
const TDeclarationElement MODEL_VERTEX[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3},
                                            {0, ELT_USAGE_NORMAL, ELT_TYPE_FLOAT3},
                                            {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                            {0, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT2}};
// The sizes of MODEL_VERTEX added up: 12 + 12 + 4 + 8 = 36, so the last element starts at 28 and
// ends at the stride. Nothing computes it from the declaration, so the two must be changed
// together.
const unsigned long MODEL_STRIDE = 36;

// Flattens one stream to its offsets, in the order the declaration holds its elements, so that a
// whole stream can be compared in one check.
std::vector<unsigned long> OffsetsOf(const COGLDeclaration& declaration, unsigned int stream)
{
    std::vector<unsigned long> offsets;
    for (const COGLDeclaration::TElement& element : declaration.GetStream(stream))
        offsets.push_back(element.Offset);
    return offsets;
}

TEST(GLDeclaration, Offsets_AddUpTheSizesBeforeEachElementOfItsStream)
{
    // Three floats take 12 bytes and a colour takes 4, which gives 0, 12, 24 and 28.
    const COGLDeclaration model(MODEL_VERTEX, 4);
    EXPECT_EQ((std::vector<unsigned long>{0, 12, 24, 28}), OffsetsOf(model, 0));

    // The streams are interleaved on purpose: each must keep its own running sum. In stream 0 the
    // colour follows four floats and starts at 16, although an element of stream 1 stands between
    // them; in stream 1 the normal follows one float and starts at 4.
    const TDeclarationElement split[] = {{0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT4},
                                         {1, ELT_USAGE_TEXCOORD0, ELT_TYPE_FLOAT1},
                                         {0, ELT_USAGE_DIFFUSE, ELT_TYPE_COLOR},
                                         {1, ELT_USAGE_NORMAL, ELT_TYPE_FLOAT3},
                                         {7, ELT_USAGE_TEXCOORD1, ELT_TYPE_FLOAT2}};
    const COGLDeclaration declaration(split, 5);
    EXPECT_EQ((std::vector<unsigned long>{0, 16}), OffsetsOf(declaration, 0));
    EXPECT_EQ((std::vector<unsigned long>{0, 4}), OffsetsOf(declaration, 1));
    EXPECT_EQ((std::vector<unsigned long>{0}), OffsetsOf(declaration, 7));
    // Asking for a stream past the last one gives an empty list, while declaring an element in it
    // throws, as the next test shows.
    EXPECT_TRUE(declaration.GetStream(8).empty());
}

TEST(GLDeclaration, StreamOutsideZeroToSeven_FailsTheAssertion)
{
    // 8 is the first stream number out of range; stream 7 is accepted in the test above.
    const TDeclarationElement element = {8, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3};
    EXPECT_THROW(COGLDeclaration(&element, 1), CAssertException);
}

// Opens a window for each test, so that the GL queries written directly in the tests have a
// current context and start from its fresh state.
class CGLStateTest : public CDisplayTest
{
protected:
    CGLStateTest() { OpenWindow(64, 64); }

    // While a buffer object is bound, GL keeps an array's pointer as a byte offset into that
    // buffer, so the value is compared as an integer and never dereferenced.
    static std::uintptr_t ArrayPointer(GLenum pointer)
    {
        GLvoid* value = nullptr;
        glGetPointerv(pointer, &value);
        return reinterpret_cast<std::uintptr_t>(value);
    }

    // GL writes nothing for a name it refuses, so the result is then 0.
    static GLint Integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
};

TEST_F(CGLStateTest, SetVB_PointsEveryArrayMinVertexVerticesIntoTheBuffer)
{
    CSmartPtr<IDeclaration> declaration(RenderSystem().CreateDeclaration(MODEL_VERTEX, 4));
    CSmartPtr<IBufferBase> buffer(RenderSystem().CreateVB(20, MODEL_STRIDE, 0));
    // The second round starts at vertex 10, so every array must begin 360 bytes into the buffer:
    // positions at 360, normals at 372, colours at 384 and texture coordinates at 388. Vertex 19
    // is the last of the 20.
    for (unsigned long minVertex : {0ul, 10ul})
    {
        // Has to come before SetVB, which lays the arrays out by the current declaration. It also
        // switches the arrays off again, so the second round shows that SetVB enables them itself.
        RenderSystem().SetDeclaration(declaration.Get());
        RenderSystem().SetVB(0, buffer.Get(), MODEL_STRIDE, minVertex, 19);
        const std::uintptr_t start = MODEL_STRIDE * minVertex;
        EXPECT_EQ(start + 0, ArrayPointer(GL_VERTEX_ARRAY_POINTER));
        EXPECT_EQ(start + 12, ArrayPointer(GL_NORMAL_ARRAY_POINTER));
        EXPECT_EQ(start + 24, ArrayPointer(GL_COLOR_ARRAY_POINTER));
        // GL answers the texture coordinate queries for the client-active texture unit, so they
        // hold only while that is the unit SetVB gave the coordinates to.
        EXPECT_EQ(start + 28, ArrayPointer(GL_TEXTURE_COORD_ARRAY_POINTER));
        EXPECT_EQ(static_cast<GLint>(MODEL_STRIDE), Integer(GL_VERTEX_ARRAY_STRIDE));
        // The component counts come from the element types: 3 for the FLOAT3 position, and 2 for
        // the FLOAT2 texture coordinates below.
        EXPECT_EQ(3, Integer(GL_VERTEX_ARRAY_SIZE));
        EXPECT_EQ(GL_UNSIGNED_BYTE, Integer(GL_COLOR_ARRAY_TYPE));
        EXPECT_EQ(2, Integer(GL_TEXTURE_COORD_ARRAY_SIZE));
        for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
            EXPECT_TRUE(glIsEnabled(array)) << std::hex << array;
    }
}

TEST_F(CGLStateTest, SetDeclaration_SwitchesEveryArrayAndTexturingOff)
{
    CSmartPtr<IDeclaration> model(RenderSystem().CreateDeclaration(MODEL_VERTEX, 4));
    const TDeclarationElement positionOnly = {0, ELT_USAGE_POSITION, ELT_TYPE_FLOAT3};
    CSmartPtr<IDeclaration> bare(RenderSystem().CreateDeclaration(&positionOnly, 1));
    CSmartPtr<IBufferBase> buffer(RenderSystem().CreateVB(4, MODEL_STRIDE, 0));
    RenderSystem().SetDeclaration(model.Get());
    // Turns all four arrays on first; without this the checks below would pass on a fresh context
    // whatever SetDeclaration did.
    RenderSystem().SetVB(0, buffer.Get(), MODEL_STRIDE, 0, 3);

    RenderSystem().SetDeclaration(bare.Get());

    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY})
        EXPECT_FALSE(glIsEnabled(array)) << std::hex << array;
    // The active unit is left at the last of the four. This has to be read before the loop below,
    // which selects units itself.
    EXPECT_EQ(GL_TEXTURE3_ARB, Integer(GL_ACTIVE_TEXTURE_ARB));
    for (GLenum unit = 0; unit < 4; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << unit;
    }
    // The bare declaration has no colour element, so its vertices would be drawn with GL's current
    // colour, which is expected to be opaque white.
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ((std::vector<GLfloat>{1, 1, 1, 1}), std::vector<GLfloat>(color, color + 4));
}

TEST_F(CGLStateTest, Lock_MapsWithTheAccessOfItsFlags)
{
    // An extension function has to be looked up at run time, and the pointers the plug-in loaded
    // for itself can't be reached from here.
    auto getBufferParameter = reinterpret_cast<PFNGLGETBUFFERPARAMETERIVARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetBufferParameterivARB")));
    struct TCase
    {
        unsigned long Flags;
        GLint Access;
    };
    // No flag maps for both reading and writing. When both flags are given, write-only wins.
    const TCase cases[] = {{0, GL_READ_WRITE_ARB},
                           {LOCK_READONLY, GL_READ_ONLY_ARB},
                           {LOCK_WRITEONLY, GL_WRITE_ONLY_ARB},
                           {LOCK_READONLY | LOCK_WRITEONLY, GL_WRITE_ONLY_ARB}};
    CSmartPtr<IBufferBase> buffer(RenderSystem().CreateVB(4, 4, 0));
    for (const TCase& test : cases)
    {
        EXPECT_NE(nullptr, buffer->Lock(0, 0, test.Flags));
        GLint access = 0;
        // The query goes to whatever is bound to GL_ARRAY_BUFFER_ARB, so it depends on Lock
        // leaving this buffer bound, and it is made while the buffer is still mapped.
        getBufferParameter(GL_ARRAY_BUFFER_ARB, GL_BUFFER_ACCESS_ARB, &access);
        EXPECT_EQ(test.Access, access) << "flags " << test.Flags;
        buffer->Unlock();
    }
}

TEST_F(CGLStateTest, Lock_OfARangeBeyondTheBufferFailsTheAssertion)
{
    CSmartPtr<IBufferBase> buffer(RenderSystem().CreateVB(4, 4, 0));
    // The buffer has 4 * 4 = 16 bytes. An offset of 16 with size 0 is the last range accepted, and
    // 17 is refused even with size 0. In the last case offset plus size wraps round to 3, which
    // would look as if it fitted, so the bounds check must not rely on that sum.
    const struct
    {
        unsigned long Offset;
        unsigned long Size;
        bool Inside;
    } cases[] = {{0, 0, true},   {0, 16, true},  {12, 4, true}, {16, 0, true},
                 {17, 0, false}, {0, 17, false}, {8, 9, false}, {4, ~0ul, false}};
    for (const auto& test : cases)
    {
        if (!test.Inside)
        {
            // A refused lock gives no memory, so the loop goes on without an Unlock, which belongs
            // only to a lock that succeeded.
            EXPECT_THROW(buffer->Lock(test.Offset, test.Size, 0), CAssertException) << test.Offset << "+" << test.Size;
            continue;
        }
        EXPECT_NE(nullptr, buffer->Lock(test.Offset, test.Size, 0)) << test.Offset << "+" << test.Size;
        buffer->Unlock();
    }
}

TEST_F(CGLStateTest, Lock_ThatGLRefusesRaisesNamingTheBufferAndTheCall)
{
    CSmartPtr<IBufferBase> buffer(RenderSystem().CreateVB(4, 4, 0));
    // The messages carry the GL name of the buffer, which is known only at run time. The cast is
    // unchecked and relies on the OpenGL plug-in having made the buffer.
    const std::string name = std::to_string(static_cast<const COGLBuffer*>(buffer.Get())->GetBufferId());
    // Stops the test when it fails, because without a first mapping the second lock would have
    // nothing to collide with.
    ASSERT_NE(nullptr, buffer->Lock(0, 0, 0));
    // A buffer that is mapped already cannot be mapped again.
    try
    {
        buffer->Lock(0, 0, 0);
        ADD_FAILURE() << "the second lock gave memory";
    }
    catch (const COGLException& e)
    {
        // A find result of 0 means that the text begins this way; whatever follows the line break
        // is left open.
        EXPECT_EQ(0u, std::string(e.what()).find("Error OpenGL: Cannot map the vertex buffer " + name +
                                                 " (glMapBufferARB)\n"))
            << e.what();
    }
    // Searches the whole log instead of taking the last entry, since checked builds add an entry
    // of their own for the GL error.
    EXPECT_TRUE(std::any_of(Log().Entries().begin(), Log().Entries().end(), [&](const std::string& entry) {
        return entry.find("EXCEPTION COGLException in COGLBuffer::Lock --> Cannot map the vertex buffer " + name) == 0;
    }));
    // The refused lock leaves the first mapping in place, so a single Unlock has to be enough; the
    // lock after it shows that it was.
    buffer->Unlock();
    EXPECT_NE(nullptr, buffer->Lock(0, 0, 0)) << "unlocked, it maps again";
    buffer->Unlock();
    // The refused map is a GL error, which the checked builds log.
    Log().Clear();
}

// The plug-in the root loads keeps its GL entry points to itself, so this test draws with the test program's own
// copy of the render system, whose entry point for range maps it can take away.
TEST(GLBufferLocks, RangeLocks_WriteTheirRangeAndKeepTheRestUnlessDiscarded)
{
    // Declared before the render system and so destroyed after it, which keeps the capture in
    // place for the render system's whole life.
    CLogCapture log;
    COGLRenderSystem renderSystem;
    // The options describe the window that Initialise opens, so they have to be set before it is
    // called.
    renderSystem.SetConfigOption("Video Mode", "64x64");
    renderSystem.SetConfigOption("Color Depth", "32");
    renderSystem.SetConfigOption("Fullscreen", "No");
    ASSERT_NE(nullptr, renderSystem.Initialise(true, "Range locks"));
    // Kept so that each round can put the entry point back after taking it away.
    const PFNGLMAPBUFFERRANGEPROC rangeMapping = glMapBufferRange;
    ASSERT_NE(nullptr, rangeMapping) << "Mesa offers GL_ARB_map_buffer_range";
    struct TCase
    {
        unsigned long Flags;
        bool RangeMapping;
    };
    // Each flag pair runs twice, once with range mapping and once with the entry point null, where
    // Lock has to manage without it and still return the address of the requested range.
    const TCase cases[] = {{LOCK_WRITEONLY | LOCK_NOOVERWRITE, true},
                           {LOCK_WRITEONLY | LOCK_DISCARD, true},
                           {LOCK_WRITEONLY | LOCK_NOOVERWRITE, false},
                           {LOCK_WRITEONLY | LOCK_DISCARD, false}};
    // Holds 0 to 15, so each byte's value is its own position and a misplaced write shows where it
    // went.
    std::vector<unsigned char> before(16);
    std::iota(before.begin(), before.end(), 0);
    for (const TCase& test : cases)
    {
        SCOPED_TRACE("flags " + std::to_string(test.Flags) + (test.RangeMapping ? ", range mapping" : ", whole"));
        // A fresh buffer in each round, so that no earlier write or discard can affect the result.
        CBuffer<unsigned char> buffer = renderSystem.CreateVertexBuffer<unsigned char>(16, 0, before.data());
        // Replaced only around this one lock; the read-back below runs with the real entry point
        // in every case.
        glMapBufferRange = test.RangeMapping ? rangeMapping : nullptr;
        // Covers bytes 4 to 7. If the pointer came back without the offset applied, the fill would
        // land on bytes 0 to 3 and both the written range and the kept bytes would differ.
        unsigned char* range = buffer.Lock(4, 4, test.Flags);
        std::fill(range, range + 4, 0xAB);
        buffer.Unlock();
        glMapBufferRange = rangeMapping;

        const unsigned char* read = buffer.Lock(0, 0, LOCK_READONLY);
        // Copied while the buffer is mapped, because the pointer is no longer valid after Unlock.
        const std::vector<unsigned char> after(read, read + 16);
        buffer.Unlock();
        const auto bytes = [](const std::vector<unsigned char>& all, int first, int end) {
            return std::vector<unsigned char>(all.begin() + first, all.begin() + end);
        };
        EXPECT_EQ(std::vector<unsigned char>(4, 0xAB), bytes(after, 4, 8));
        // A discarded buffer's other bytes may be anything.
        if (test.Flags & LOCK_NOOVERWRITE)
        {
            EXPECT_EQ(bytes(before, 0, 4), bytes(after, 0, 4));
            EXPECT_EQ(bytes(before, 8, 16), bytes(after, 8, 16));
        }
    }
    // The buffers went out of scope with their rounds, so the context is shut down after them.
    renderSystem.Shutdown();
}

// The offset is in bytes even on a typed buffer: 4 bytes skip two unsigned shorts, so reading
// begins at the third index, 5. A size of 0 reaches to the end of the buffer, which leaves four
// values to read.
TEST_F(CGLStateTest, Buffers_KeepWhatIsWrittenAndLockAtTheOffset)
{
    const std::vector<unsigned short> indices = {7, 1, 5, 3, 2, 9};
    CBuffer<unsigned short> vertexSide = RenderSystem().CreateVertexBuffer<unsigned short>(6, 0, indices.data());
    CBuffer<unsigned short> indexSide = RenderSystem().CreateIndexBuffer<unsigned short>(6, 0, indices.data());
    for (CBuffer<unsigned short>* buffer : {&vertexSide, &indexSide})
    {
        EXPECT_EQ(6u, buffer->GetCount());
        const unsigned short* read = buffer->Lock(4, 0, LOCK_READONLY);
        ASSERT_NE(nullptr, read);
        EXPECT_EQ((std::vector<unsigned short>{5, 3, 2, 9}), std::vector<unsigned short>(read, read + 4));
        buffer->Unlock();
    }
}

// GL reads a colour array as bytes in memory order, so the word is compared through memcpy and not
// by its value. On a little-endian machine the word for this colour is 0x801020FF.
TEST_F(CGLStateTest, ConvertColor_OrdersTheBytesRedGreenBlueAlpha)
{
    const std::uint32_t word = static_cast<std::uint32_t>(RenderSystem().ConvertColor(CColor(0xFF, 0x20, 0x10, 0x80)));
    unsigned char bytes[4];
    std::memcpy(bytes, &word, 4);
    EXPECT_EQ((std::vector<unsigned char>{0xFF, 0x20, 0x10, 0x80}), std::vector<unsigned char>(bytes, bytes + 4));
}

// Copies the sixteen elements, so that matrices are compared exactly and a failed check prints
// both.
std::vector<float> Elements(const CMatrix4& matrix)
{
    return std::vector<float>(matrix.Data(), matrix.Data() + 16);
}

TEST_F(CGLStateTest, TextureMatrices_BelongToTheirUnit)
{
    const CMatrix4 scaling = CMatrix4::MakeScaling(2, 3, 4);
    RenderSystem().LoadMatrix(MAT_TEXTURE_2, scaling);
    // Loading a texture matrix selects its unit and the texture matrix mode and leaves both
    // selected. They are read here, before GetMatrix has a chance to change them.
    EXPECT_EQ(GL_TEXTURE2_ARB, Integer(GL_ACTIVE_TEXTURE_ARB));
    EXPECT_EQ(GL_TEXTURE, Integer(GL_MATRIX_MODE));

    // Starts from zero, so the identity expected for the untouched unit 0 can only have come from
    // GetMatrix.
    CMatrix4 read = CMatrix4::MakeZero();
    RenderSystem().GetMatrix(MAT_TEXTURE_0, read);
    EXPECT_EQ(Elements(CMatrix4()), Elements(read));
    RenderSystem().GetMatrix(MAT_TEXTURE_2, read);
    EXPECT_EQ(Elements(scaling), Elements(read));
}

TEST_F(CGLStateTest, MatrixStack_PushesMultipliesAndPops)
{
    const CMatrix4 translation = CMatrix4::MakeTranslation(1, 2, 3);
    const CMatrix4 scaling = CMatrix4::MakeScaling(2, 2, 2);
    RenderSystem().LoadMatrix(MAT_MODELVIEW, translation);
    RenderSystem().PushMatrix(MAT_MODELVIEW);
    // The order shows on a point with x = 1: scaled first it becomes 2 and is then moved to 3,
    // while moving first would give 2 and then 4.
    RenderSystem().MultMatrix(MAT_MODELVIEW, scaling);

    CMatrix4 read;
    RenderSystem().GetMatrix(MAT_MODELVIEW, read);
    // Current x given: the given transform applies to a point first.
    EXPECT_EQ(Elements(scaling * translation), Elements(read));

    // Brings back the copy saved by PushMatrix, so the translation must be there without the
    // scaling.
    RenderSystem().PopMatrix(MAT_MODELVIEW);
    RenderSystem().GetMatrix(MAT_MODELVIEW, read);
    EXPECT_EQ(Elements(translation), Elements(read));

    RenderSystem().LoadMatrix(MAT_PROJECTION, scaling);
    EXPECT_EQ(GL_PROJECTION, Integer(GL_MATRIX_MODE));
    RenderSystem().GetMatrix(MAT_PROJECTION, read);
    EXPECT_EQ(Elements(scaling), Elements(read));
}

// Reads the environment of the active texture unit, so the caller has to have the right one
// selected.
GLint TextureEnvironment(GLenum name)
{
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    return value;
}

// The first call sets the colour channel and the second the alpha channel. Checking both
// afterwards shows that the second call left the colour settings of the first alone.
TEST_F(CGLStateTest, SetupTextureUnit_ConfiguresOneChannelPerCall)
{
    RenderSystem().SetupTextureUnit(1, TXO_COLOR_MODULATE, TXA_TEXTURE, TXA_DIFFUSE, CColor(0xFFFFFFFF));
    RenderSystem().SetupTextureUnit(1, TXO_ALPHA_FIRSTARG, TXA_CONSTANT, TXA_CURRENT, CColor(0x33, 0x66, 0x99, 0xCC));

    // Besides checking the unit, this secures the queries below, which all read the active unit.
    EXPECT_EQ(GL_TEXTURE1_ARB, Integer(GL_ACTIVE_TEXTURE_ARB));
    struct TCase
    {
        GLenum Name;
        GLint Value;
    };
    // TXO_ALPHA_FIRSTARG becomes GL_REPLACE, which uses source 0 only, yet source 1 is still set.
    // The colour channel takes its operands from GL_SRC_COLOR and the alpha channel from
    // GL_SRC_ALPHA.
    const TCase cases[] = {{GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB},   {GL_COMBINE_RGB_ARB, GL_MODULATE},
                           {GL_SOURCE0_RGB_ARB, GL_TEXTURE},        {GL_SOURCE1_RGB_ARB, GL_PRIMARY_COLOR_ARB},
                           {GL_OPERAND0_RGB_ARB, GL_SRC_COLOR},     {GL_OPERAND1_RGB_ARB, GL_SRC_COLOR},
                           {GL_COMBINE_ALPHA_ARB, GL_REPLACE},      {GL_SOURCE0_ALPHA_ARB, GL_CONSTANT_ARB},
                           {GL_SOURCE1_ALPHA_ARB, GL_PREVIOUS_ARB}, {GL_OPERAND0_ALPHA_ARB, GL_SRC_ALPHA},
                           {GL_OPERAND1_ALPHA_ARB, GL_SRC_ALPHA}};
    for (const TCase& test : cases)
        EXPECT_EQ(test.Value, TextureEnvironment(test.Name)) << std::hex << test.Name;

    // The unit has one constant colour for both channels, and the second call's is expected: 0x33
    // is 51, and 51 / 255 = 0.2 for red, followed by 0.4, 0.6 and 0.8.
    GLfloat constant[4] = {};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, constant[0]);
    EXPECT_FLOAT_EQ(0x66 / 255.0f, constant[1]);
    EXPECT_FLOAT_EQ(0x99 / 255.0f, constant[2]);
    EXPECT_FLOAT_EQ(0xCC / 255.0f, constant[3]);
}

TEST_F(CGLStateTest, PrintInfos_WritesVendorRendererAndVersion)
{
    // The capture has to start before PrintInfos writes, and fetching the output ends it. The
    // expected text is built from the current context's own strings, so the test depends on no
    // particular driver.
    testing::internal::CaptureStdout();
    RenderSystem().PrintInfos();
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string expected = std::string("OpenGL informations :\n") +
                                 reinterpret_cast<const char*>(glGetString(GL_VENDOR)) + "\n" +
                                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + "\n" +
                                 reinterpret_cast<const char*>(glGetString(GL_VERSION)) + "\n";
    EXPECT_EQ(expected, printed);
}

} // namespace

namespace {

// The same query as CGLStateTest::Integer, as a free function that the lambdas below can call.
GLint IntegerState(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace

TEST_F(CGLStateTest, StateAlreadySet_IsNotSentToGLAgain)
{
    // After each call GL is changed behind the render system's back; the same call again leaves that change in
    // place only when the render system knows the value is set and makes no GL call for it.
    CSmartPtr<ITextureBase, CResourcePolicy> texture(
        RenderSystem().CreateTexture(CVector2<int>(4, 4), PXF_A8R8G8B8, TEX_NOMIPMAP));
    const GLuint textureName = static_cast<const COGLTexture*>(texture.Get())->GetTextureId();
    // One piece of state: Set goes through the render system, ChangeBehind calls GL directly, and
    // ChangeIsThere asks GL whether the direct change survived. The direct change must differ from
    // what Set asks for, or the case could not tell a skipped call from a repeated one.
    struct TCase
    {
        const char* State;
        std::function<void(IRenderSystem&)> Set;
        std::function<void()> ChangeBehind;
        std::function<bool()> ChangeIsThere;
    };
    // The bound texture and the combiner belong to a texture unit, so their direct GL calls and
    // queries rely on Set having left unit 1 active. After its round a case leaves GL and the
    // render system's record in disagreement, so each case needs a state of its own.
    const TCase cases[] = {
        {"blend factors", [](IRenderSystem& r) { r.SetupAlphaBlending(BLEND_SRCALPHA, BLEND_INVSRCALPHA); },
         [] { glBlendFunc(GL_ONE, GL_ZERO); }, [] { return IntegerState(GL_BLEND_SRC) == GL_ONE; }},
        {"blending", [](IRenderSystem& r) { r.Enable(RENDER_ALPHABLEND, true); }, [] { glDisable(GL_BLEND); },
         [] { return !glIsEnabled(GL_BLEND); }},
        {"depth writes", [](IRenderSystem& r) { r.Enable(RENDER_ZWRITE, false); }, [] { glDepthMask(GL_TRUE); },
         [] { return IntegerState(GL_DEPTH_WRITEMASK) == GL_TRUE; }},
        {"culling", [](IRenderSystem& r) { r.Enable(RENDER_BACKFACECULLING, true); }, [] { glDisable(GL_CULL_FACE); },
         [] { return !glIsEnabled(GL_CULL_FACE); }},
        {"bound texture", [&](IRenderSystem& r) { r.SetTexture(1, texture.Get()); },
         [] { glBindTexture(GL_TEXTURE_2D, 0); }, [] { return IntegerState(GL_TEXTURE_BINDING_2D) == 0; }},
        {"combiner", [](IRenderSystem& r) { r.SetupTextureUnit(1, TXO_COLOR_ADD, TXA_TEXTURE, TXA_DIFFUSE, CColor()); },
         [] { glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE); },
         [] { return TextureEnvironment(GL_COMBINE_RGB_ARB) == GL_MODULATE; }},
        {"clear colour", [](IRenderSystem& r) { r.SetClearColor(CColor(0x10, 0x20, 0x30)); },
         [] { glClearColor(1, 1, 1, 1); },
         [] {
             // Red alone tells the two apart: Set asks for 0x10 / 255, about 0.06, and the direct
             // change for 1.
             GLfloat color[4] = {};
             glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
             return color[0] == 1.0f;
         }},
    };
    // The bound texture case takes binding 0 as the sign of the direct change, which proves
    // something only if the texture's own name is not 0.
    ASSERT_NE(0u, textureName);
    for (const TCase& test : cases)
    {
        // Gives the render system the value to remember. For depth writes, this call turns them
        // off, GL is then switched on directly, and the second Set must leave them on.
        test.Set(RenderSystem());
        test.ChangeBehind();
        test.Set(RenderSystem());
        EXPECT_TRUE(test.ChangeIsThere()) << test.State;
    }
}

TEST_F(CGLStateTest, ANewWindowsContextGetsEveryValueAgain)
{
    // The same values are set before and after the shutdown. If the record of the old context
    // survived, the later calls would be skipped as already made, and the new context would keep
    // its defaults.
    RenderSystem().Enable(RENDER_ALPHABLEND, true);
    RenderSystem().SetupAlphaBlending(BLEND_ONE, BLEND_ONE);
    RenderSystem().Shutdown();
    OpenWindow(64, 64);

    RenderSystem().Enable(RENDER_ALPHABLEND, true);
    RenderSystem().SetupAlphaBlending(BLEND_ONE, BLEND_ONE);
    // A new context starts with blending off, a source factor of GL_ONE and a destination factor
    // of GL_ZERO, so it is the enable flag and the destination factor that show the calls were
    // sent again.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_ONE, IntegerState(GL_BLEND_SRC));
    EXPECT_EQ(GL_ONE, IntegerState(GL_BLEND_DST));
}

TEST_F(CGLStateTest, GLErrors_AreLoggedWithTheCallThatMadeThem)
{
#if !defined(ORNA_GL_CHECKS)
    GTEST_SKIP() << "only debug and sanitizer builds check GL calls";
#else
    // GL refuses a negative width; the texture's memory copy then refuses the size as well.
    EXPECT_THROW(RenderSystem().CreateTexture(CVector2<int>(-4, 4), PXF_A8R8G8B8, TEX_NOMIPMAP), CAssertException);
    // rfind with position 0 can match only at the start of an entry, so this is a prefix test over
    // the whole log.
    const auto logged = [this](const std::string& start) {
        return std::any_of(Log().Entries().begin(), Log().Entries().end(),
                           [&](const std::string& entry) { return entry.rfind(start, 0) == 0; });
    };
    // The logged call shows its arguments as they are written in the source, such as `level`, so
    // renaming one there changes this text.
    EXPECT_TRUE(logged("WARNING - OpenGL error GL_INVALID_VALUE after glTexImage2D(GL_TEXTURE_2D, level,"));
    EXPECT_TRUE(logged("WARNING - OpenGL: ")) << "the driver's own message, through KHR_debug";
    Log().Clear();
#endif
}
