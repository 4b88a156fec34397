// The server's log on stderr at a bounded rate, whatever clients do: a few lines a second are written in
// full, the rest are only counted by kind and summed up in one line a second. A client that makes every
// request a refused one then grows the log by a few kilobytes a second, not by megabytes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

class ThrottledLog {
public:
    // Longest line written; the rest of a longer one is cut.
    static constexpr size_t kMaxLineBytes = 300;

    ThrottledLog(unsigned linesPerSecond, std::FILE* out = stderr);
    ~ThrottledLog(); // sums up what is still counted
    ThrottledLog(const ThrottledLog&) = delete;
    ThrottledLog& operator=(const ThrottledLog&) = delete;

    // One line (without the program's name or a newline). kind names what it reports, in the plural
    // ("refused requests"), for the summary that counts the lines not written.
    void Write(std::string_view kind, std::string_view line);

    // Lines counted instead of written since the start.
    uint64_t NotWritten() const;

private:
    void Run();
    void SumUp(); // with mutex_ held
    void StartSecond(std::chrono::steady_clock::time_point now);

    const unsigned linesPerSecond_;
    std::FILE* const out_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point secondStart_;
    unsigned written_ = 0;                    // this second
    std::map<std::string, uint64_t> counted_; // this second, by kind
    uint64_t notWritten_ = 0;
    std::thread thread_;
};

} // namespace server
