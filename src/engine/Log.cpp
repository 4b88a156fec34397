#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kMaxLines = 4096;

struct LogState {
    std::vector<LogLine> lines;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    bool echo = true;
    bool verbose = false;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log::Info(LogCategory category, std::string_view text) {
    Write(LogLevel::Info, category, text);
}
void Log::Error(LogCategory category, std::string_view text) {
    Write(LogLevel::Error, category, text);
}

void Log::Write(LogLevel level, LogCategory category, std::string_view text) {
    LogState& s = State();
    if (s.lines.size() >= kMaxLines) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    }
    s.lines.push_back({level, std::string(text), category});
    if (s.echo && (level == LogLevel::Error || s.verbose)) {
        const std::string_view name = category.name();
        std::fprintf(stderr, "[%.*s] %s%.*s\n", static_cast<int>(name.size()), name.data(),
                     level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()), text.data());
    }
    for (auto& [id, sink] : s.sinks) {
        sink(s.lines.back());
    }
}

const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
void Log::Clear() {
    State().lines.clear();
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}
bool Log::Verbose() {
    return State().verbose;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    s.sinks.emplace_back(s.nextSinkId, std::move(sink));
    // Ids count up and aren't reused, so an old id can't remove a newer sink.
    return s.nextSinkId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

} // namespace engine
