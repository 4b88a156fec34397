// The server's log at a bounded rate: a few lines a second in full, the rest counted by kind.
#include "ThrottledLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ThrottledLog, WritesAFewLinesASecondAndCountsTheRestByKind) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        server::ThrottledLog log(5, out);
        for (int i = 0; i < 1000; ++i) {
            log.Write(i % 4 == 0 ? "connections refused past the cap" : "refused requests",
                      "refused /x" + std::to_string(i) + std::string(i == 0 ? 1000 : 0, 'y'));
        }
        EXPECT_EQ(log.NotWritten(), 995u);
    }
    const std::string text = ReadAll(out);
    std::fclose(out);
    EXPECT_EQ(Lines(text), 6u) << text; // five lines and the summary, however many came
    EXPECT_NE(text.find("tollivar-server: refused /x0yyy"), std::string::npos);
    EXPECT_NE(text.find("...\n"), std::string::npos) << "a long line is cut";
    EXPECT_LT(text.size(), 5 * (server::ThrottledLog::kMaxLineBytes + 24) + 200);
    EXPECT_NE(text.find("not written in the last second: 248 connections refused past the cap, "
                        "747 refused requests\n"),
              std::string::npos)
        << text;
}

TEST(ThrottledLog, SumsUpASecondWithoutWaitingForTheNextLine) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    server::ThrottledLog log(1, out);
    log.Write("refused requests", "first");
    log.Write("refused requests", "second");
    std::string text;
    for (int i = 0; i < 30 && text.find("1 refused requests") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = ReadAll(out);
        std::fseek(out, 0, SEEK_END);
    }
    EXPECT_EQ(
        text,
        "tollivar-server: first\ntollivar-server: not written in the last second: 1 refused requests\n");
    std::fclose(out);
}

} // namespace
