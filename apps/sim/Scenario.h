#pragma once

// Scenario files for the headless runner: one command a line, `#` starts a comment. A file is
// parsed whole before anything runs, so a mistake on line 90 costs no time spent playing lines 1
// to 89. Parsing also checks the order of commands: keys are set before `start`, everything that
// needs the running scene comes after it, `pause` and `resume` alternate (`background SECONDS`, a
// whole trip away, only while the app is open); `device` lines may stand anywhere.

#include "engine/Input.h"
#include "engine/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sim {

// One frame of the runner: the game's 60 frames a second.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

enum class Op {
    SetInt,
    SetFloat,
    Start,
    Frames,
    Step,
    Wait,
    Tap,
    Touch,
    Swipe,
    Key,
    Press,
    Hold,
    Pause,
    Resume,
    Background,
    ExpectInt,
    ExpectFloat,
    ExpectHas,
    ExpectNotHas,
    ExpectText,
    ExpectActive,
    ExpectInteractable,
    ExpectFill,
    ExpectLog,
    ExpectSound,
    ExpectNoSound,
    ExpectCameraPosition,
    ExpectCameraRotation,
    ExpectPosition,
    ExpectWholeRows,
    ExpectColor,
    ExpectAnimatorBool,
    ExpectAnimatorTrigger,
    ExpectAnimatorState,
    ExpectHaptic,
    ExpectParticles,
    ExpectSky,
    ExpectFlushes,
    ExpectCount,
    DumpKeys,
    DumpTree,
    DumpPositions,
    Device,
    // What a recorded session adds (engine/SessionRecorder.h).
    Version,
    Seed,
    Developer,
    Window,
    PointerDown,
    PointerMove,
    PointerUp,
    PointerHover,
    KeyDown,
    KeyUp,
    Steps,
    Answer,
    Quit,
    End,
    RestorePoint,
    Game,
};

// A run of frames of one length (`steps`).
struct FrameRun {
    float seconds = 0;
    int count = 1;
};

// One frame of a finger's path: where it is, and the length of the frame it is there for.
struct FingerStep {
    engine::Vector2 at{};
    float seconds = 0;
};

struct Command {
    Op op = Op::Start;
    int line = 0;
    // The store key, the scene path, the text a log line must contain, the sound's name (empty for
    // `expect nosound`: no sound at all), the device setting's name, or the scene `start` loads
    // ("boot"; empty: the game's scene).
    std::string subject;
    // The expected text (expect text), the device setting's value, or the number as the file wrote
    // it (set, expect int/float); for the expectations with several numbers, all of them as written.
    std::string written;
    // The animator's boolean, trigger or state; the haptic pulse's kind ("none": no pulse); the
    // sky's look ("day", "night").
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::optional<float> tolerance; // expect float, fill, camera, position, color
    std::optional<int> count;       // expect particles (alive), animator trigger, flushes, count
    bool active = false;            // expect active, interactable, animator bool; particles playing
    int frames = 0;                 // frames, wait; the held frames of swipe and hold
    float frameSeconds = kFrameSeconds;
    double awaySeconds = 0; // background
    engine::Key key = engine::Key::Space;
    engine::Vector2 from{};  // tap, swipe
    engine::Vector2 to{};    // swipe
    engine::Vector3 point{}; // expect camera, position: a position, or Euler angles in degrees
    engine::Color color{};   // expect color
    // touch: down on the first step, moved on the ones between, up on the last.
    std::vector<FingerStep> path;
    std::vector<FrameRun> runs;   // steps
    std::uint64_t seed = 0;       // seed
    int windowW = 0, windowH = 0; // window
    // answer: the service (subject), "ok" or "error" or the region's word (name), the text (written).
};

struct Scenario {
    std::string file;
    std::vector<Command> commands;
};

// What is wrong with a scenario file, and where (line 0: the file as a whole).
struct ScenarioError {
    std::string file;
    int line = 0;
    std::string message;

    // "FILE:LINE: message".
    std::string Describe() const;
};

using ParseResult = std::variant<Scenario, ScenarioError>;

// Parses a whole scenario; `file` names it in messages. Stops at the first malformed line. A file
// that starts with `version N` is a recording: it must end with `end`, or it was cut short.
ParseResult ParseScenario(std::string_view text, std::string file);
// Reads and parses a scenario file.
ParseResult LoadScenario(const std::filesystem::path& path);

// Files larger than this are refused (a long scenario is a few hundred kilobytes, a recording about
// 2.5 MB an hour of play in the desktop window), whatever they are: a pipe or a device is read up to
// the same cap.
inline constexpr std::size_t kMaxScenarioBytes = 64u << 20;

// The most frames one command may run (46 hours of play), and the longest frame: the engine works
// through a longer frame in small steps, so `frames 1 1e9` would never end.
inline constexpr int kMaxFrames = 10'000'000;
inline constexpr float kMaxFrameSeconds = 1.0f;
// The largest window a recording may name, in pixels a side.
inline constexpr int kMaxWindowPixels = 16384;

} // namespace sim
