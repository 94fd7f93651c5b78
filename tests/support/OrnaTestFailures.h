// The text of an expected failure, for comparing exact messages.
#pragma once

#include <string>

namespace Orna::Tests {

// The full message (what()) of the TException that `action` throws, or "no exception" when it throws none.
// Exceptions of other types pass through and fail the test.
template <class TException, class TAction>
std::string FailureMessage(TAction action)
{
    try
    {
        action();
    }
    catch (const TException& e)
    {
        return e.what();
    }
    return "no exception";
}

} // namespace Orna::Tests
