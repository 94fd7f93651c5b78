/*
 * Checks how RunInChildProcess reports each way in which a piece of work can end: by returning
 * true or false, throwing, crashing, exiting or running past its time limit. Results come back
 * through a CSharedBlock, since other writes of the child stay in its own memory. The last test
 * turns to DecodeWithDevIL, whose refusals must arrive as CBadImageFile with a readable reason.
 */
#include "DecoderTestSupport.h"

#include "internal/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace Orna;
using namespace Orna::Tests;

TEST(ChildProcess, TheWorksOutcomeAndItsResultInTheSharedBlockComeBack)
{
    // Created before the child starts, so that both processes see the same block. The text takes
    // 21 of its 64 bytes, the closing zero included.
    const CSharedBlock shared(64);
    const TChildResult done = RunInChildProcess(
        [&] {
            std::strcpy(reinterpret_cast<char*>(shared.Data()), "written by the child");
            return true;
        },
        5000);
    EXPECT_EQ(CHILD_SUCCEEDED, done.Outcome);
    EXPECT_STREQ("written by the child", reinterpret_cast<const char*>(shared.Data()));

    // Captured by reference, yet the child changes only its own copy of the variable.
    int untouched = 7;
    EXPECT_EQ(CHILD_FAILED, RunInChildProcess(
                                [&] {
                                    untouched = 8;
                                    return false;
                                },
                                5000)
                                .Outcome);
    EXPECT_EQ(7, untouched) << "the child's memory is its own";
    // An exception that left the child's work uncaught would end in abort and count as a crash, so
    // CHILD_FAILED shows that it is caught there.
    EXPECT_EQ(CHILD_FAILED, RunInChildProcess([]() -> bool { throw std::runtime_error("thrown"); }, 5000).Outcome);
}

TEST(ChildProcess, ACrashExitOrHangOfTheChildLeavesTheProgramRunning)
{
    const TChildResult crashed = RunInChildProcess(
        [] {
            // The signal ends the child here; the return below it only gives the lambda its bool
            // result.
            std::raise(SIGSEGV);
            return true;
        },
        5000);
    EXPECT_EQ(CHILD_CRASHED, crashed.Outcome);
    // 11 is the number of SIGSEGV on Linux.
    EXPECT_EQ(0u, crashed.Detail.find("signal 11")) << crashed.Detail;

    EXPECT_EQ(CHILD_CRASHED, RunInChildProcess(
                                 [] {
                                     std::abort();
                                     return true;
                                 },
                                 5000)
                                 .Outcome);
    // A library's exit() ends only the child, without the program's exit handlers.
    EXPECT_EQ(CHILD_FAILED, RunInChildProcess(
                                [] {
                                    // Exit status 0 still counts as a failure, because success
                                    // requires that the work itself returns true.
                                    std::exit(0);
                                    return true;
                                },
                                5000)
                                .Outcome);

    const auto start = std::chrono::steady_clock::now();
    const TChildResult hung = RunInChildProcess(
        [] {
            // Does not end by itself, so only the limit of 300 ms can stop it. Sleeping keeps the
            // wait from using up a processor.
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
            return true;
        },
        300);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(CHILD_TIMED_OUT, hung.Outcome);
    EXPECT_EQ("after 300 ms", hung.Detail);
    // The bound is far above 300 ms, so a slow machine does not fail the test, while waiting for
    // the endless loop would.
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the child was ended, not waited for";
}

TEST(DevILDecoding, WhatDevILRefusesOrDeliversTooLargeIsRefusedWithItsReason)
{
    const TBytes text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    const TBytes bmp = CBmpFile(PatternPicture(30, 20, {0xFF102030}), 24).Bytes();
    // The same bitmap is decoded under ENGINE_IMAGE_LIMITS below, so these smaller limits alone
    // cause its refusal.
    const TImageLimits small = {16, 1000};
    // Turns both outcomes into text that can be compared. An exception of another type is not
    // caught and fails the test.
    const auto refusal = [](const TBytes& file, const std::string& extension, const TImageLimits& limits) {
        try
        {
            DecodeWithDevIL(file, extension, limits, DEVIL_MILLISECONDS);
            return std::string("decoded");
        }
        catch (const CBadImageFile& e)
        {
            return std::string(e.what());
        }
    };
    // Only the beginning is compared here, so the message may go on with further detail; the other
    // messages must match in full.
    EXPECT_EQ(0u, refusal(text, "png", ENGINE_IMAGE_LIMITS).find("DevIL (png): DevIL could not decode the file"));
    EXPECT_EQ("DevIL (xyz): DevIL knows no format by the extension \"xyz\"", refusal(text, "xyz", ENGINE_IMAGE_LIMITS));
    EXPECT_EQ("DevIL (bmp): the picture of 30 x 20 pixels is larger than the limit", refusal(bmp, "bmp", small));
    EXPECT_EQ("decoded", refusal(bmp, "bmp", ENGINE_IMAGE_LIMITS));
}
