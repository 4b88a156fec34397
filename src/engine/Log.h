#pragma once

#include "engine/LogCategory.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    LogCategory category;
};

// The engine log. Every line carries the category of the subsystem that wrote it, is kept in a ring
// that tests and the scenario runner read, and goes to the sinks; on stderr only errors are printed
// (after their category in brackets), unless the log is verbose (the programs' `--verbose`) or
// muted. Everything runs on the main thread, so there is no locking.
class Log {
public:
    static void Info(LogCategory category, std::string_view text);
    static void Error(LogCategory category, std::string_view text);
    static void Write(LogLevel level, LogCategory category, std::string_view text);

    // Lines written since the last Clear(), oldest first (the ring keeps the newest few thousand).
    static const std::vector<LogLine>& Lines();
    static void Clear();

    // Echo to stderr; on by default, the tests and the headless runner turn it off.
    static void SetEcho(bool echo);
    // Info lines are echoed too (and shown by sinks that print); off by default.
    static void SetVerbose(bool verbose);
    static bool Verbose();

    // An extra sink (the web page shows errors on the page). Returns an id for RemoveSink.
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

} // namespace engine
