#include "engine/SessionRecorder.h"

#include "engine/DeviceAnswerTap.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreText.h"
#include "engine/Random.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

SessionRecorder* g_current = nullptr;

// Ten seconds of quiet frames at most wait in memory before they are written: a game that crashes
// loses no more of its recording than that, and only time without input.
constexpr std::size_t kMostQuietFrames = 600;
// Lengths on one `steps` line.
constexpr std::size_t kStepsPerLine = 24;

const char* KeyName(Key key) {
    static constexpr const char* kNames[] = {"space",  "right",  "left",      "up", "down",
                                             "escape", "return", "backspace", "f1"};
    const auto index = static_cast<std::size_t>(key);
    return index < std::size(kNames) ? kNames[index] : "space";
}

bool NeedsQuotes(std::string_view word) {
    if (word.empty() || word.front() == '"' || word.front() == '#') {
        return true;
    }
    for (char c : word) {
        if (c == ' ' || c == '\t' || static_cast<unsigned char>(c) < 0x20) {
            return true;
        }
    }
    return false;
}

std::string KeyToken(std::string_view key) {
    return NeedsQuotes(key) ? RecordedText(key) : std::string(key);
}

std::string Point(Vector2 at) {
    return RecordedFloat(at.x) + " " + RecordedFloat(at.y);
}

std::string InputLine(const QueuedInput& input) {
    switch (input.kind) {
    case QueuedInput::Kind::Down:
        return "down " + Point(input.position);
    case QueuedInput::Kind::Move:
        return "move " + Point(input.position);
    case QueuedInput::Kind::Up:
        return "up " + Point(input.position);
    case QueuedInput::Kind::Hover:
        return "hover " + Point(input.position);
    case QueuedInput::Kind::KeyDown:
        return std::string("keydown ") + KeyName(input.key);
    case QueuedInput::Kind::KeyUp:
        return std::string("keyup ") + KeyName(input.key);
    }
    return {};
}

// A run of equal lengths as the runner reads it inside a `steps` line: "S" or "S*N".
std::string RunToken(float seconds, std::size_t count) {
    std::string token = RecordedFloat(seconds);
    if (count > 1) {
        token += '*';
        token += std::to_string(count);
    }
    return token;
}

} // namespace

// Whole numbers as whole numbers ("540", where a printf-only library's shortest form is "5.4e+02").
std::string RecordedFloat(float value) {
    if (std::isfinite(value) && std::fabs(value) < 1e7f && std::trunc(value) == value &&
        !std::signbit(value)) {
        return std::to_string(static_cast<long>(value));
    }
    return FormatPreferenceFloat(value);
}

std::string RecordedDouble(double value) {
    char buffer[64];
#if __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
#endif
}

std::string RecordedText(std::string_view text) {
    bool control = false;
    for (char c : text) {
        control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    }
    if (control) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex = "hex:";
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            hex += kHex[byte >> 4];
            hex += kHex[byte & 15];
        }
        return hex;
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

SessionRecorder::SessionRecorder(Sink sink) : sink_(std::move(sink)) {}

SessionRecorder::~SessionRecorder() {
    Stop();
}

SessionRecorder* SessionRecorder::Current() {
    return g_current;
}

void SessionRecorder::Begin(Engine& engine, PreferenceStore& store, std::uint64_t seed,
                            const std::vector<std::string>& launchLines) {
    engine_ = &engine;
    store_ = &store;
    Random::InitState(seed);
    Write("# A session recorded as it was played: the headless runner replays it.\n");
    Write("version " + std::to_string(kRecordingVersion) + "\n");
    Write("seed " + std::to_string(seed) + "\n");
    for (const std::string& line : launchLines) {
        Write(line + "\n");
    }
    for (const PreferenceEntry& entry : store.Entries()) {
        startKeys_.insert(entry.key);
        if (entry.kind == PreferenceKind::Float && !std::isfinite(entry.floatValue)) {
            Write("# " + KeyToken(entry.key) + " holds " + entry.ValueText() + ", which no line can set\n");
            continue;
        }
        Write("set " + std::string(entry.KindName()) + " " + KeyToken(entry.key) + " " + entry.ValueText() +
              "\n");
    }
    NoteWindow();
    engine.input().SetJournal(&journal_);
    engine.SetFrameWatcher(this);
    g_current = this;
    tap_ = std::make_unique<DeviceAnswerTap>(*this);
}

void SessionRecorder::Started(std::string_view scene) {
    Emit("start " + std::string(scene) + " noframe");
}

void SessionRecorder::Finish() {
    if (!store_) {
        return;
    }
    FlushQuiet();
    Write("quit\n" + Expectations() + "end\n");
    // The engine is gone by now: nothing of it is touched again.
    engine_ = nullptr;
    Stop();
}

void SessionRecorder::RequestSnapshot(std::function<void(std::string)> done) {
    if (inFrame_) {
        snapshots_.push_back(std::move(done));
        return;
    }
    FlushQuiet();
    done(text_ + Expectations() + "end\n");
}

void SessionRecorder::DeviceState(std::string_view name, const std::string& value) {
    auto [it, added] = states_.try_emplace(std::string(name), value);
    if (!added && it->second == value) {
        return;
    }
    it->second = value;
    DeviceReading(name, value);
}

void SessionRecorder::DeviceReading(std::string_view name, const std::string& value) {
    Emit("device " + std::string(name) + " " + value);
}

void SessionRecorder::Line(std::string line) {
    Emit(std::move(line));
}

void SessionRecorder::FrameBegins(float dt) {
    inFrame_ = true;
    frameSeconds_ = dt;
    NoteWindow();
    TakeInput();
}

void SessionRecorder::FrameEnded() {
    inFrame_ = false;
    if (frameLines_.empty()) {
        quiet_.push_back(frameSeconds_);
        if (quiet_.size() >= kMostQuietFrames) {
            FlushQuiet();
        }
    } else {
        WriteFrame();
    }
    std::vector<std::function<void(std::string)>> due;
    due.swap(snapshots_);
    for (auto& done : due) {
        RequestSnapshot(std::move(done));
    }
}

void SessionRecorder::PauseChanged(bool paused) {
    Emit(paused ? "pause" : "resume");
}

// Lines met while a frame runs go before its step: the runner sets them up, then plays it.
void SessionRecorder::Emit(std::string line) {
    if (inFrame_) {
        frameLines_.push_back(std::move(line));
        return;
    }
    FlushQuiet();
    Write(line + "\n");
}

void SessionRecorder::Write(std::string_view text) {
    text_ += text;
    if (sink_) {
        sink_(text);
    }
}

void SessionRecorder::WriteFrame() {
    FlushQuiet();
    std::string text;
    for (const std::string& line : frameLines_) {
        text += line + "\n";
    }
    frameLines_.clear();
    Write(text + "step " + RecordedFloat(frameSeconds_) + "\n");
}

// Quiet frames as `frames N S` when all are alike, else `steps` lines of lengths and runs.
void SessionRecorder::FlushQuiet() {
    if (quiet_.empty()) {
        return;
    }
    std::vector<std::pair<float, std::size_t>> runs;
    for (float seconds : quiet_) {
        if (!runs.empty() && std::memcmp(&runs.back().first, &seconds, sizeof seconds) == 0) {
            ++runs.back().second;
        } else {
            runs.emplace_back(seconds, 1);
        }
    }
    quiet_.clear();
    std::string text;
    if (runs.size() == 1) {
        text = runs[0].second == 1
                   ? "step " + RecordedFloat(runs[0].first)
                   : "frames " + std::to_string(runs[0].second) + " " + RecordedFloat(runs[0].first);
        Write(text + "\n");
        return;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i % kStepsPerLine == 0) {
            text += i == 0 ? "steps" : "\nsteps";
        }
        text += ' ';
        text += RunToken(runs[i].first, runs[i].second);
    }
    Write(text + "\n");
}

// The queued events of this frame; a run of moves (or of hovers) counts as its last one, which
// is all the engine keeps of it.
void SessionRecorder::TakeInput() {
    for (std::size_t i = 0; i < journal_.size(); ++i) {
        const QueuedInput& input = journal_[i];
        const bool coalesced =
            (input.kind == QueuedInput::Kind::Move || input.kind == QueuedInput::Kind::Hover) &&
            i + 1 < journal_.size() && journal_[i + 1].kind == input.kind;
        if (!coalesced) {
            frameLines_.push_back(InputLine(input));
        }
    }
    journal_.clear();
}

void SessionRecorder::NoteWindow() {
    const int w = Screen::windowWidth(), h = Screen::windowHeight();
    if (w != windowW_ || h != windowH_) {
        windowW_ = w;
        windowH_ = h;
        Emit("window " + std::to_string(w) + " " + std::to_string(h));
    }
}

std::string SessionRecorder::Expectations() const {
    std::string text;
    std::set<std::string> left = startKeys_;
    for (const PreferenceEntry& entry : store_->Entries()) {
        left.erase(entry.key);
        if (entry.kind == PreferenceKind::Float && !std::isfinite(entry.floatValue)) {
            text +=
                "# " + KeyToken(entry.key) + " holds " + entry.ValueText() + ", which no line can check\n";
            continue;
        }
        text += "expect " + std::string(entry.KindName()) + " " + KeyToken(entry.key) + " " +
                entry.ValueText() + "\n";
    }
    for (const std::string& key : left) {
        text += "expect nothas " + KeyToken(key) + "\n";
    }
    return text;
}

void SessionRecorder::Stop() {
    tap_.reset();
    // An engine already gone (the shell left without Finish) is not the current one any more.
    if (engine_ && Engine::TryCurrent() == engine_) {
        engine_->SetFrameWatcher(nullptr);
        engine_->input().SetJournal(nullptr);
        engine_ = nullptr;
    }
    if (g_current == this) {
        g_current = nullptr;
    }
}

} // namespace engine
