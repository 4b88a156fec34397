/*
 * Checks that info lines reach stderr in verbose mode alone, while errors are printed either way.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

TEST(LogTest, OnlyErrorsArePrintedUnlessVerboseButEveryLineIsKept) {
    Log::Clear();
    Log::SetEcho(true);
    struct Case {
        bool verbose;
        bool infoPrinted;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.verbose ? "verbose" : "by default");
        Log::SetVerbose(c.verbose);
        testing::internal::CaptureStderr();
        Log::Info("down swipe");
        Log::Error("RENDER: no canvas");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("error: RENDER: no canvas"), std::string::npos);
        EXPECT_EQ(printed.find("down swipe") != std::string::npos, c.infoPrinted);
    }
    // Both switches belong to Log as a whole, so they are turned off for whatever runs later in
    // this process.
    Log::SetVerbose(false);
    Log::SetEcho(false);
    // Tests and the runner still read the info lines.
    ASSERT_EQ(Log::Lines().size(), 4u);
    // Two rounds of one info and one error give four lines; index 0 comes from the quiet round.
    EXPECT_EQ(Log::Lines()[0].text, "down swipe");
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Info);
}

} // namespace
