#pragma once

// A session written down as it is played, as a scenario file the headless runner replays to the
// last digit (`tollivar-sim scenario FILE`): the save it started from as `set` lines, the random
// seed, the window's size, every frame's length and the input queued before it, every answer of
// the device as the game heard it and on which frame, trips to the background, and at the end an
// `expect` line for every saved key. Frames without input or answers are grouped (`frames`,
// `steps`), so an idle hour stays a small file. Numbers are written in their shortest form that
// reads back as the same float or double.
//
// The platform's shell makes one, calls Begin before the first scene loads, Started once it has,
// and Finish after the engine is gone (or asks for snapshots while it plays, on the page).

#include "engine/FrameWatcher.h"
#include "engine/Input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class DeviceAnswerTap;
class Engine;
class PreferenceStore;

// The version line of recordings; the runner refuses newer ones.
inline constexpr int kRecordingVersion = 1;

class SessionRecorder final : public FrameWatcher {
public:
    // Hears every piece of text as it is written (the desktop appends it to the file).
    using Sink = std::function<void(std::string_view text)>;

    explicit SessionRecorder(Sink sink = {});
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The recorder of this process while it records; null otherwise.
    static SessionRecorder* Current();

    // Before the first scene loads: seeds engine::Random with `seed`, writes the version, the seed,
    // `launchLines` (how the game was launched, as the runner's lines), the window and the save,
    // and starts listening to the engine and the device.
    void Begin(Engine& engine, PreferenceStore& store, std::uint64_t seed,
               const std::vector<std::string>& launchLines);
    // The first scene was loaded outside a frame; `scene` is the runner's word for it ("boot").
    void Started(std::string_view scene);
    // The app quit and its objects are gone: "quit", the expectations of every key, "end". Stops.
    void Finish();
    // The recording so far, closed with the expectations of the keys as they stand, handed to
    // `done` at the end of the frame under way (at once between frames).
    void RequestSnapshot(std::function<void(std::string)> done);

    bool recording() const { return engine_ != nullptr; }
    // The text written so far.
    const std::string& text() const { return text_; }

    // What the device answered, from the tap: a state (written when it changes) or a reading
    // (written every time), as `device NAME VALUE`; or any other line (`answer ...`).
    void DeviceState(std::string_view name, const std::string& value);
    void DeviceReading(std::string_view name, const std::string& value);
    void Line(std::string line);

    void FrameBegins(float dt) override;
    void FrameEnded() override;
    void PauseChanged(bool paused) override;

private:
    void Emit(std::string line);
    void Write(std::string_view text);
    void WriteFrame();
    void FlushQuiet();
    void TakeInput();
    void NoteWindow();
    std::string Expectations() const;
    void Stop();

    Sink sink_;
    std::string text_;
    Engine* engine_ = nullptr;
    PreferenceStore* store_ = nullptr;
    std::unique_ptr<DeviceAnswerTap> tap_;
    std::vector<QueuedInput> journal_;
    std::set<std::string> startKeys_;
    std::unordered_map<std::string, std::string> states_;
    // The frame under way: its length, its input, and the answers it met.
    bool inFrame_ = false;
    float frameSeconds_ = 0;
    std::vector<std::string> frameLines_;
    // Quiet frames not yet written, by length, in order.
    std::vector<float> quiet_;
    int windowW_ = -1, windowH_ = -1;
    std::vector<std::function<void(std::string)>> snapshots_;
};

// The runner's forms of numbers and texts: shortest exact floats and doubles, and a text quoted
// (\" and \\ escaped), or "hex:" and its bytes when it holds a line break or a control byte.
std::string RecordedFloat(float value);
std::string RecordedDouble(double value);
std::string RecordedText(std::string_view text);

} // namespace engine
