// The engine under test: a root built on the stand-in libraries, and the controls of those stand-ins.
//
// Test programs that use it run with the stand-in folder first on their library path (orna_add_test's STANDINS
// option), so the root loads the stand-in platform services and plug-in.
#pragma once

#include "OrnaTestFiles.h"
#include "OrnaTestLog.h"

#include <Orna/OrnaRoot.h>

#include <gtest/gtest.h>

namespace Orna::Tests {

// The time the stand-in timer shows, in milliseconds.
void SetTime(unsigned long milliseconds);
// What the stand-in configuration dialog does when shown; null makes it answer false.
void SetConfigDialog(bool (*show)());

// A fresh working directory and a root built in it, whose log entries from then on are captured in memory
// (Log()); the root is shut down at the end if it still exists.
class CEngineTest : public testing::Test
{
protected:
    CEngineTest();
    ~CEngineTest() override;

    CRoot& Root() { return CRoot::Instance(); }
    CLogCapture& Log() { return m_Log; }

private:
    struct TRootBuilder
    {
        TRootBuilder();
    };

    CScratchDirectory m_Directory;
    TRootBuilder m_Root;
    CLogCapture m_Log;
};

} // namespace Orna::Tests
