#pragma once

// A writer killed at a random moment, for the tests that a kill while saving leaves every file
// readable: the writer runs in a child process, reports each finished round on a pipe, and is
// killed without warning.

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace prefs_test {

// Runs `writer` in a child with the pipe's end to report on (it never returns), kills it after a
// random delay of up to `maxDelayMicros`, and sets `lastReported` to the last round it reported
// (left as it was when it reported none). A fatal failure when the child could not run or stopped
// by itself: call it under ASSERT_NO_FATAL_FAILURE.
inline void KillAWriterMidway(const std::function<void(int report)>& writer, std::mt19937& random,
                              int maxDelayMicros, int& lastReported) {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        writer(channel[1]);
        ::_exit(5); // writers loop until killed
    }
    ::close(channel[1]);
    std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
    for (int seq; ::read(channel[0], &seq, sizeof seq) == sizeof seq;) {
        lastReported = seq;
    }
    ::close(channel[0]);
}

} // namespace prefs_test
