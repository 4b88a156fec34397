#include "ThrottledLog.h"

namespace server {

ThrottledLog::ThrottledLog(unsigned linesPerSecond, std::FILE* out)
    : linesPerSecond_(linesPerSecond), out_(out), secondStart_(std::chrono::steady_clock::now()),
      thread_([this] { Run(); }) {}

ThrottledLog::~ThrottledLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    std::lock_guard lock(mutex_);
    SumUp();
}

void ThrottledLog::Write(std::string_view kind, std::string_view line) {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now - secondStart_ >= std::chrono::seconds(1)) {
        StartSecond(now);
    }
    if (written_ >= linesPerSecond_) {
        ++counted_[std::string(kind)];
        ++notWritten_;
        return;
    }
    ++written_;
    const std::string_view shown = line.substr(0, kMaxLineBytes);
    std::fprintf(out_, "tollivar-server: %.*s%s\n", static_cast<int>(shown.size()), shown.data(),
                 shown.size() < line.size() ? "..." : "");
    std::fflush(out_);
}

uint64_t ThrottledLog::NotWritten() const {
    std::lock_guard lock(mutex_);
    return notWritten_;
}

void ThrottledLog::StartSecond(std::chrono::steady_clock::time_point now) {
    SumUp();
    secondStart_ = now;
    written_ = 0;
}

void ThrottledLog::SumUp() {
    if (counted_.empty()) {
        return;
    }
    std::string summary;
    for (const auto& [kind, count] : counted_) {
        summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    }
    std::fprintf(out_, "tollivar-server: not written in the last second: %s\n", summary.c_str());
    std::fflush(out_);
    counted_.clear();
}

// Sums up a second's counts soon after it ends, even when nothing more is written to start the next.
void ThrottledLog::Run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        const auto now = std::chrono::steady_clock::now();
        if (now - secondStart_ >= std::chrono::seconds(1)) {
            StartSecond(now);
        }
    }
}

} // namespace server
