// The message pump on its own: what it costs once it runs, and a pump started from inside a dispatch.
#include <Orna/OrnaMessagePump.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

using namespace Orna;

namespace {

// Counts the program's allocations through operator new, which every allocation of the pump goes through.
int g_Allocations = 0;

struct CCountingSource : IEventSource
{
    void DispatchPendingEvents() override { ++m_Calls; }
    int m_Calls = 0;
};

} // namespace

void* operator new(std::size_t size)
{
    ++g_Allocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

TEST(MessagePump, APumpAfterTheFirstAllocatesNothing)
{
    CMessagePump pump;
    CCountingSource first, second;
    pump.AddSource(&first);
    pump.AddSource(&second);
    pump.PumpMessages();
    const int before = g_Allocations;
    for (int frame = 0; frame < 10; ++frame)
        pump.PumpMessages();
    EXPECT_EQ(before, g_Allocations);
    EXPECT_EQ(11, second.m_Calls);
}

TEST(MessagePump, APumpFromInsideADispatchLeavesTheOuterPumpItsSources)
{
    // The first source, on its first call, adds a third and pumps again: that pump calls all three (the first
    // once more), and the outer pump goes on with the two it started with.
    struct CPumpingSource : IEventSource
    {
        void DispatchPendingEvents() override
        {
            if (++m_Calls > 1)
                return;
            m_Pump.AddSource(&m_Added);
            m_Pump.PumpMessages();
        }
        CPumpingSource(CMessagePump& pump, IEventSource& added) : m_Pump(pump), m_Added(added) {}
        CMessagePump& m_Pump;
        IEventSource& m_Added;
        int m_Calls = 0;
    };
    CMessagePump pump;
    CCountingSource second, third;
    CPumpingSource first(pump, third);
    pump.AddSource(&first);
    pump.AddSource(&second);
    pump.PumpMessages();
    EXPECT_EQ(2, first.m_Calls);
    EXPECT_EQ(2, second.m_Calls);
    EXPECT_EQ(1, third.m_Calls);
}
