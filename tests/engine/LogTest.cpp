#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr LogCategory kPlay{"play"};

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
        Log::Info(kPlay, "down swipe");
        Log::Error(logs::Prefs, "RENDER: no canvas");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("error: RENDER: no canvas"), std::string::npos);
        EXPECT_EQ(printed.find("down swipe") != std::string::npos, c.infoPrinted);
    }
    Log::SetVerbose(false);
    Log::SetEcho(false);
    // Tests and the runner still read the info lines.
    ASSERT_EQ(Log::Lines().size(), 4u);
    EXPECT_EQ(Log::Lines()[0].text, "down swipe");
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Info);
}

// The category rides beside the text: the kept line, the sinks and the echo all have it, and the
// text is the one written, with nothing added.
TEST(LogTest, EachLineCarriesItsCategoryBesideAnUnchangedText) {
    Log::Clear();
    std::vector<LogLine> heard;
    const int sink = Log::AddSink([&heard](const LogLine& line) { heard.push_back(line); });
    Log::SetEcho(true);
    Log::SetVerbose(true);
    testing::internal::CaptureStderr();
    Log::Info(kPlay, "SwipeBaby!");
    Log::Error(logs::Prefs, "PREFS: flush failed");
    const std::string printed = testing::internal::GetCapturedStderr();
    Log::SetVerbose(false);
    Log::SetEcho(false);
    Log::RemoveSink(sink);

    ASSERT_EQ(Log::Lines().size(), 2u);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(Log::Lines()[0].text, "SwipeBaby!");
    EXPECT_EQ(Log::Lines()[0].category, kPlay);
    EXPECT_EQ(Log::Lines()[1].text, "PREFS: flush failed");
    EXPECT_EQ(Log::Lines()[1].category.name(), "prefs");
    EXPECT_EQ(heard[1].category, logs::Prefs);
    EXPECT_EQ(printed, "[play] SwipeBaby!\n[prefs] error: PREFS: flush failed\n");
}

} // namespace
