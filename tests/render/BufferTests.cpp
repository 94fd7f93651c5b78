/*
 * Checks the CBuffer handles against a render system that records each buffer call as text and
 * keeps the buffers' bytes in memory. A test makes a buffer, uses it through its handle and
 * compares the recorded calls, the bytes or the text of a failed assertion with what it expects.
 * TakeCalls hands over the record and starts it afresh, so a test takes it once after the setup
 * when only later calls matter. Deletions are recorded too, which shows when the last handle let
 * go.
 */
#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"

#include <Orna/OrnaBuffer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Orna;
using Tests::CRecordingRenderSystem;

namespace {

// Each test gets a new render system, so its buffers are numbered from VB1 or IB1. As a member, it
// is made after the base fixture and destroyed before it.
class Buffer : public Tests::CEngineTest
{
protected:
    CRecordingRenderSystem m_RenderSystem;
};

// The call is a plain function pointer, so a lambda given here cannot capture and gets the render
// system as its argument. The text returned when nothing is thrown does not begin like an
// assertion, so the callers' comparisons fail on it. Other exceptions pass through.
std::string AssertionText(void (*call)(CRecordingRenderSystem&), CRecordingRenderSystem& renderSystem)
{
    try
    {
        call(renderSystem);
    }
    catch (const CAssertException& e)
    {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST_F(Buffer, VertexBufferWithoutDataWritesNothing)
{
    struct TVertex
    {
        float x, y, z;
    };
    // Three floats make the 12 bytes an element in the recorded call. No lock follows, since there
    // is nothing to copy.
    CBuffer<TVertex> buffer = m_RenderSystem.CreateVertexBuffer<TVertex>(5, 0);
    EXPECT_EQ(5u, buffer.GetCount());
    EXPECT_EQ((std::vector<std::string>{"CreateVB(VB1, 5, 12, 0)"}), m_RenderSystem.TakeCalls());
}

TEST_F(Buffer, IndexBufferWithDataIsFilledInOneLock)
{
    const unsigned short indices[6] = {0, 1, 2, 2, 1, 3};
    {
        CBuffer<unsigned short> buffer = m_RenderSystem.CreateIndexBuffer<unsigned short>(6, 2, indices);
        // The lock is recorded with offset and size 0, yet all 12 bytes, six indices of two, are
        // filled.
        const std::vector<std::string> expected = {"CreateIB(IB1, 6, 2, 2)", "Lock(IB1, 0, 0, 0)", "Unlock(IB1)"};
        EXPECT_EQ(expected, m_RenderSystem.TakeCalls());
        // A reference into the buffer's own bytes, so it is used before the handle goes at the end
        // of this block.
        const std::vector<unsigned char>& bytes = CRecordingRenderSystem::BufferBytes(buffer.GetBuffer());
        ASSERT_EQ(12u, bytes.size());
        EXPECT_EQ(0, std::memcmp(indices, bytes.data(), 12));
    }
    EXPECT_EQ(std::vector<std::string>{"Delete(IB1)"}, m_RenderSystem.TakeCalls());
}

TEST_F(Buffer, CopiesShareTheBufferUntilTheLastGoes)
{
    // Declared outside the block, so that it outlives the two other handles.
    CBuffer<int> copy;
    {
        CBuffer<int> original = m_RenderSystem.CreateVertexBuffer<int>(3, 0);
        copy = original;
        CBuffer<int> another(original);
        EXPECT_EQ(original.GetBuffer(), another.GetBuffer());
    }
    // Drops the calls so far. Had the buffer been deleted with the inner handles, that record
    // would go here and the last expectation would miss it.
    m_RenderSystem.TakeCalls();
    EXPECT_EQ(3u, copy.GetCount());
    // Assigning an empty handle releases the last reference.
    copy = CBuffer<int>();
    EXPECT_EQ(std::vector<std::string>{"Delete(VB1)"}, m_RenderSystem.TakeCalls());
}

TEST_F(Buffer, FillWithoutDataAndEmptyHandlesAssert)
{
    const std::string fill = AssertionText(
        [](CRecordingRenderSystem& renderSystem) { renderSystem.CreateVertexBuffer<int>(2, 0).Fill(nullptr, 2); },
        m_RenderSystem);
    // Position 0 means the message begins with this text; it stops at the bracket, so what follows
    // the file name does not matter.
    EXPECT_EQ(0u, fill.find("Unsatisfied condition\n\npData != NULL\nOrnaBuffer (")) << fill;
    const std::string empty = AssertionText([](CRecordingRenderSystem&) { CBuffer<int>().Lock(); }, m_RenderSystem);
    EXPECT_EQ(0u, empty.find("Unsatisfied condition\n\nm_pData != NULL\nOrnaSmartPtr (")) << empty;
    // Asking an empty handle for its buffer gives null and, unlike Lock, does not assert.
    EXPECT_EQ(nullptr, CBuffer<int>().GetBuffer());
}

TEST_F(Buffer, FillOrLockBeyondTheBuffer_FailsTheAssertionAndTouchesNothing)
{
    // A buffer of four ints: 16 bytes.
    CBuffer<int> buffer = m_RenderSystem.CreateVertexBuffer<int>(4, 0);
    // Removes the creation from the record, so that any call found later came from a refused
    // request.
    m_RenderSystem.TakeCalls();
    const int eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The calls capture the buffer and the data, which a plain function pointer could not hold.
    struct TCase
    {
        const char* Call;
        std::function<void()> Run;
        const char* Condition;
    };
    // In Lock(8, 9) only 8 bytes are left after the offset. In Lock(4, ~0) the sum would wrap
    // round to 3 and seem to fit, but the size is compared with 16 - 4 = 12. The offset is tested
    // first, because 16 - 17 would wrap as well.
    const TCase cases[] = {
        {"Fill(8)", [&] { buffer.Fill(eight, 8); }, "count <= GetCount()"},
        {"Lock(17, 0)", [&] { buffer.Lock(17, 0, 0); }, "offset <= bytes && size <= bytes - offset"},
        {"Lock(0, 17)", [&] { buffer.Lock(0, 17, 0); }, "offset <= bytes && size <= bytes - offset"},
        {"Lock(8, 9)", [&] { buffer.Lock(8, 9, 0); }, "offset <= bytes && size <= bytes - offset"},
        {"Lock(4, ~0)", [&] { buffer.Lock(4, ~0ul, 0); }, "offset <= bytes && size <= bytes - offset"},
    };
    for (const TCase& test : cases)
    {
        try
        {
            test.Run();
            ADD_FAILURE() << test.Call << " went through";
        }
        catch (const CAssertException& e)
        {
            EXPECT_EQ(0u, std::string(e.what()).find(std::string("Unsatisfied condition\n\n") + test.Condition))
                << test.Call << ": " << e.what();
        }
        EXPECT_TRUE(m_RenderSystem.TakeCalls().empty()) << test.Call << " reached the buffer";
    }
    // The bytes are still the zeros they started as, so no refused fill wrote a part of its data.
    EXPECT_EQ(std::vector<unsigned char>(16, 0), CRecordingRenderSystem::BufferBytes(buffer.GetBuffer()));

    // The whole buffer and nothing at its end are inside.
    buffer.Fill(eight, 4);
    // An offset of 16 leaves 16 - 16 = 0 bytes, and a size of 0 fits.
    buffer.Lock(16, 0, 0);
    buffer.Unlock();
    EXPECT_EQ(0, std::memcmp(eight, CRecordingRenderSystem::BufferBytes(buffer.GetBuffer()).data(), 16));
}

TEST_F(Buffer, ALockThatGivesNoMemory_FailsTheAssertionInsteadOfBeingWrittenThrough)
{
    // What a render system's buffer returns when it cannot be mapped and says nothing.
    class CUnmappableBuffer : public IBufferBase
    {
    public:
        // The fill below asks for the same 4, so that the missing memory is what fails and not the
        // count.
        CUnmappableBuffer() : IBufferBase(4) {}
        void* Lock(unsigned long, unsigned long, unsigned long) override { return nullptr; }
        void Unlock() override {}
    };
    CBuffer<int> buffer(new CUnmappableBuffer);
    const int four[4] = {1, 2, 3, 4};
    try
    {
        buffer.Fill(four, 4);
        ADD_FAILURE() << "the fill went through";
    }
    catch (const CAssertException& e)
    {
        // The condition names the pointer that Lock returned, which shows that the fill stopped
        // before copying to it.
        EXPECT_EQ(0u, std::string(e.what()).find("Unsatisfied condition\n\nlocked != NULL")) << e.what();
    }
}
