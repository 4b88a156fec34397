#include "ScenarioPlayer.h"

#include "HapticChecks.h"
#include "SceneQueries.h"
#include "SightChecks.h"
#include "SimDevice.h"
#include "SoundChecks.h"

#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/FilePreferenceBackend.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/FolderRestorePointShelf.h"
#include "save/MemoryRestorePointShelf.h"
#include "save/SaveVault.h"
#include "scenes/GameData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace sim {

// A malformed file outranks failures: with one malformed file and three failed expectations the
// status is kExitMalformed. `stopped` counts by itself, because a command that could not run adds
// nothing to `failed`.
int RunSummary::ExitStatus() const {
    if (malformed) {
        return kExitMalformed;
    }
    return failed > 0 || stopped ? kExitFailed : kExitPassed;
}

namespace {

// Quotes make an empty text or a trailing space visible in a message. Quotes inside the text are
// not escaped, so the result is for reading, not for parsing back.
std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// HasKey answers first, so the entries are listed only for a key that exists. The last return
// covers a key that HasKey reports but the list does not hold.
std::optional<engine::PreferenceEntry> FindEntry(const engine::PreferenceStore& store, std::string_view key) {
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    for (engine::PreferenceEntry& entry : store.Entries()) {
        if (entry.key == key) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

// The kind stands before the value so that a message also explains a mismatch of kind, where the
// two numbers may look the same.
std::string DescribeEntry(const std::optional<engine::PreferenceEntry>& entry) {
    if (!entry) {
        return "no such key";
    }
    return std::string(entry->KindName()) + " " + entry->ValueText();
}

// At 65,536 lines the sink drops the oldest 32,768 in one go. Erasing a single line at a time
// would shift the whole vector for each new line once the window is full.
constexpr std::size_t kMaxLogWindow = 1u << 16;

class Player {
public:
    Player(const Scenario& scenario, const PlayOptions& options, std::ostream& out)
        : scenario_(scenario), options_(options), out_(out),
          previousDeveloperMode_(LaunchOptions::Current().developerMode),
          previousWindowW_(engine::Screen::windowWidth()), previousWindowH_(engine::Screen::windowHeight()),
          device_(options.timeUrl) {
        sinkId_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            // A long run without `expect log` keeps only its newer lines.
            if (logWindow_.size() >= kMaxLogWindow) {
                logWindow_.erase(logWindow_.begin(), logWindow_.begin() + kMaxLogWindow / 2);
            }
            logWindow_.push_back(line);
        });
        LaunchOptions::Current().developerMode = true;
        engine::Random::InitState(options.seed);
        if (options.savePath) {
            store_ = std::make_unique<engine::PreferenceStore>(
                std::make_unique<engine::FilePreferenceBackend>(*options.savePath));
        } else {
            store_ = engine::PreferenceStore::InMemory();
        }
        // Restore points as the desktop keeps them: beside the save file, or in memory with it.
        std::unique_ptr<save::RestorePointShelf> shelf;
        if (options.savePath) {
            shelf = std::make_unique<save::FolderRestorePointShelf>(
                save::FolderRestorePointShelf::FolderBeside(*options.savePath));
        } else {
            shelf = std::make_unique<save::MemoryRestorePointShelf>();
        }
        shelf_ = shelf.get();
        vault_ = std::make_unique<save::SaveVault>(*store_, std::move(shelf));
        save::SaveVault::Install(vault_.get());
        session_ = std::make_unique<GameSession>(*store_);
        // The device's clock runs with the frames played; `background` moves it on by itself.
        session_->WatchFrames([this] {
            device_.PassTime(Engine().clock().unscaledDeltaTime);
            if (options_.eachFrame) {
                options_.eachFrame(Engine());
            }
        });
    }

    ~Player() {
        engine::Screen::SetWindowSize(previousWindowW_, previousWindowH_);
        save::SaveVault::Install(nullptr);
        engine::Log::RemoveSink(sinkId_);
        LaunchOptions::Current().developerMode = previousDeveloperMode_;
    }

    FileOutcome Play() {
        for (const Command& command : scenario_.commands) {
            bool ran = false;
            // The game should never throw into the frame loop; if it does, the file stops there
            // with what was thrown instead of taking the other files down with it.
            try {
                ran = Run(command);
            } catch (const std::exception& error) {
                Report(command.line, std::string("the game stopped on an exception: ") + error.what());
            }
            if (!ran) {
                outcome_.stopped = true;
                break;
            }
        }
        if (options_.atEnd && session_->engine() && Engine().sceneReady()) {
            options_.atEnd(Engine());
        }
        // The game shuts down (its objects are destroyed, which may still write keys), then the
        // store is saved once more, as the platform does when the app quits.
        const std::size_t logBefore = logWindow_.size();
        session_->Close();
        if (options_.savePath && !store_->Flush()) {
            Report(0, "the store could not be saved: " + LastError(logBefore));
            outcome_.stopped = true;
        }
        return outcome_;
    }

private:
    bool Run(const Command& c) {
        if (RunsTheGame(c.op)) {
            sounds_.BeforeGameRuns();
            haptics_.BeforeGameRuns();
        }
        switch (c.op) {
        case Op::SetInt:
            store_->SetInt(c.subject, c.intValue);
            return true;
        case Op::SetFloat:
            store_->SetFloat(c.subject, c.floatValue);
            return true;
        case Op::Start:
            return Start(c);
        case Op::Frames:
            Frames(c.frames, c.frameSeconds);
            return true;
        case Op::Step:
            Frame(c.frameSeconds);
            return true;
        case Op::Wait:
            Frames(c.frames, kFrameSeconds);
            return true;
        case Op::Touch:
            session_->Touch(c.path);
            return true;
        case Op::Tap:
            session_->Tap(c.from);
            return true;
        case Op::Swipe:
            session_->Swipe(c.from, c.to, c.frames);
            return true;
        case Op::Key:
            // Down for one frame, like a finger on a key.
            Engine().input().KeyDown(c.key);
            Frame();
            Engine().input().KeyUp(c.key);
            return true;
        case Op::Press:
            return Press(c, 1);
        case Op::Hold:
            return Press(c, c.frames);
        case Op::Pause:
        case Op::Resume:
            session_->SetPaused(c.op == Op::Pause);
            return true;
        case Op::Background:
            session_->SetPaused(true);
            device_.PassTime(c.awaySeconds);
            session_->SetPaused(false);
            return true;
        case Op::ExpectInt:
        case Op::ExpectFloat:
        case Op::ExpectHas:
        case Op::ExpectNotHas:
            ExpectKey(c);
            return true;
        case Op::ExpectText:
            ExpectText(c);
            return true;
        case Op::ExpectActive:
            ExpectActive(c);
            return true;
        case Op::ExpectInteractable:
            ExpectInteractable(c);
            return true;
        case Op::ExpectFill:
            ExpectFill(c);
            return true;
        case Op::ExpectLog:
            ExpectLog(c);
            return true;
        case Op::ExpectSound:
        case Op::ExpectNoSound:
            ExpectSound(c);
            return true;
        case Op::ExpectCameraPosition:
        case Op::ExpectCameraRotation:
        case Op::ExpectPosition:
        case Op::ExpectWholeRows:
        case Op::ExpectColor:
        case Op::ExpectAnimatorBool:
        case Op::ExpectAnimatorTrigger:
        case Op::ExpectAnimatorState:
        case Op::ExpectParticles:
        case Op::ExpectSky:
        case Op::ExpectCount:
            ExpectSight(c);
            return true;
        case Op::ExpectHaptic: {
            const HapticChecks::Outcome outcome = haptics_.Last(c.name);
            Check(c, outcome.ok, outcome.expected, outcome.got);
            return true;
        }
        case Op::ExpectFlushes:
            ExpectFlushes(c);
            return true;
        case Op::DumpPositions:
            out_ << Where(c.line);
            WritePositions(Engine(), c.subject, out_);
            return true;
        case Op::DumpKeys:
            DumpKeys(c);
            return true;
        case Op::DumpTree:
            DumpTree(c);
            return true;
        case Op::Device:
            device_.Set(c.subject, c.written);
            return true;
        default:
            return RunRecorded(c);
        }
        return true;
    }

    // The lines of a recorded session.
    bool RunRecorded(const Command& c) {
        engine::InputQueue* input = session_->engine() ? &Engine().input() : nullptr;
        switch (c.op) {
        case Op::Seed:
            engine::Random::InitState(c.seed);
            return true;
        case Op::Developer:
            LaunchOptions::Current().developerMode = c.active;
            return true;
        case Op::Window:
            engine::Screen::SetWindowSize(c.windowW, c.windowH);
            return true;
        case Op::PointerDown:
            input->PointerDown(c.from);
            return true;
        case Op::PointerMove:
            input->PointerMove(c.from);
            return true;
        case Op::PointerUp:
            input->PointerUp(c.from);
            return true;
        case Op::PointerHover:
            input->PointerHover(c.from);
            return true;
        case Op::KeyDown:
            input->KeyDown(c.key);
            return true;
        case Op::KeyUp:
            input->KeyUp(c.key);
            return true;
        case Op::Steps:
            for (const FrameRun& run : c.runs) {
                Frames(run.count, run.seconds);
            }
            return true;
        case Op::Answer:
            if (std::string problem = device_.Answer(c.subject, c.name, c.written); !problem.empty()) {
                Report(c.line, "answer " + c.subject + ": " + problem);
                return false;
            }
            return true;
        case Op::Quit:
            session_->Close();
            return true;
        case Op::Game:
            NoteOtherData(c);
            return true;
        case Op::RestorePoint:
            if (std::string error; !shelf_->Write(c.subject, c.written, error)) {
                Report(c.line, "restorepoint: " + error);
                return false;
            }
            return true;
        default: // version, end: nothing to play
            return true;
        }
    }

    // A recording made with other game data (an older or newer version's prices, goals or
    // positions) may not replay exactly: the runner says so before it plays.
    void NoteOtherData(const Command& c) {
        static const std::string ours = [] {
            const std::shared_ptr<const scenes::GameData> data = scenes::GameData::Load(TOLLIVAR_DATA_DIR);
            return data ? data->Fingerprint() : std::string();
        }();
        if (c.subject != ours) {
            Note(c.line, "the recording was played with other game data (" + c.subject + "; this game's is " +
                             (ours.empty() ? "unreadable" : ours) +
                             "): where prices, goals or positions changed, the replay differs");
        }
    }

    // The pointer is not checked, so the session must have an engine by now. The order of commands
    // that parsing enforces matters here; a Scenario built by hand has to keep it too.
    engine::Engine& Engine() { return *session_->engine(); }
    void Frame(float seconds = kFrameSeconds) { session_->Frame(seconds); }
    void Frames(int count, float seconds) { session_->Frames(count, seconds); }

    bool Start(const Command& c) {
        const std::string& scene = c.subject == "boot" ? options_.bootSceneName : options_.sceneName;
        const std::string problem = session_->Start(options_.registerScenes, scene, !c.active);
        if (!problem.empty()) {
            Report(c.line, "start: " + problem);
            return false;
        }
        return true;
    }

    // A finger on the object for `heldFrames` frames, then lifted: its handlers and its button only.
    bool Press(const Command& c, int heldFrames) {
        const char* verb = c.op == Op::Hold ? "hold" : "press";
        const Lookup found = FindObject(Engine(), c.subject);
        if (!found.object) {
            Report(c.line, std::string(verb) + ": " + found.problem);
            return false;
        }
        // A missing object or handler means the scenario names the wrong thing, so the file stops.
        // A button that is inactive or not interactable ignores the finger as it would a player's:
        // that is only noted, touches no count, and lets a scenario go on to check that nothing
        // happened.
        switch (session_->Press(*found.object, heldFrames)) {
        case PressOutcome::Pressed:
            break;
        case PressOutcome::NoButton:
            Report(c.line, std::string(verb) + ": " + c.subject + " has no button or pointer handler");
            return false;
        case PressOutcome::Inactive:
            Note(c.line, std::string(verb) + " " + c.subject + " did nothing: the button is not active");
            return true;
        case PressOutcome::NotInteractable:
            Note(c.line,
                 std::string(verb) + " " + c.subject + " did nothing: the button is not interactable");
            return true;
        }
        return true;
    }

    // The only place that changes the passed and failed counts. Each expectation must come here
    // exactly once, whichever way it ends, or the totals no longer match the file. A pass prints
    // nothing.
    void Check(const Command& c, bool ok, const std::string& expected, const std::string& got) {
        if (ok) {
            ++outcome_.passed;
            return;
        }
        ++outcome_.failed;
        Report(c.line, "expected " + expected + ", got " + got);
    }

    // The kind must match as well as the value: an int 3 does not satisfy `expect float` 3.
    void ExpectKey(const Command& c) {
        const std::optional<engine::PreferenceEntry> entry = FindEntry(*store_, c.subject);
        switch (c.op) {
        case Op::ExpectInt:
            Check(c, entry && entry->kind == engine::PreferenceKind::Int && entry->intValue == c.intValue,
                  "int " + c.subject + " = " + c.written, DescribeEntry(entry));
            break;
        case Op::ExpectFloat: {
            bool ok = entry && entry->kind == engine::PreferenceKind::Float;
            if (ok && c.tolerance) {
                // The limit itself still passes: for 2 within 0.25, a stored 2.25 is accepted and
                // 2.5 is not. The subtraction is done in double to avoid rounding the difference
                // to a float. A stored NaN fails with or without a tolerance, since its
                // comparisons are false.
                ok = std::fabs(static_cast<double>(entry->floatValue) - static_cast<double>(c.floatValue)) <=
                     static_cast<double>(*c.tolerance);
            } else if (ok) {
                ok = entry->floatValue == c.floatValue;
            }
            std::string expected = "float " + c.subject + " = " + c.written;
            if (c.tolerance) {
                expected += " within " + engine::FormatPreferenceFloat(*c.tolerance);
            }
            Check(c, ok, expected, DescribeEntry(entry));
            break;
        }
        case Op::ExpectHas:
            // The "got" text can be fixed, because it is printed only when the entry is absent.
            Check(c, entry.has_value(), "a key " + c.subject, "no such key");
            break;
        // Run sends four ops here, so what remains is ExpectNotHas.
        default:
            Check(c, !entry, "no key " + c.subject, DescribeEntry(entry));
            break;
        }
    }

    // The object the command names; null, with the expectation failed and why, when there is none.
    engine::GameObject* Named(const Command& c, const std::string& expected) {
        // After a null the caller must return without another Check, as the failure has already
        // been counted.
        const Lookup found = FindObject(Engine(), c.subject);
        if (!found.object) {
            Check(c, false, expected, found.problem);
        }
        return found.object;
    }

    // Its component T; null, with the expectation failed (`without` says why), when it has none.
    template <class T> const T* PartOf(const Command& c, const std::string& expected, const char* without) {
        // Named has already failed the expectation when the object is missing, so only a missing
        // component is failed here.
        engine::GameObject* object = Named(c, expected);
        if (!object) {
            return nullptr;
        }
        const T* part = object->GetComponent<T>();
        if (!part) {
            Check(c, false, expected, without);
        }
        return part;
    }

    void ExpectText(const Command& c) {
        const std::string expected = "the text of " + c.subject + " to be " + Quote(c.written);
        if (const auto* text = PartOf<engine::Text>(c, expected, "an object without a text")) {
            Check(c, text->text == c.written, expected, Quote(text->text));
        }
    }

    // A missing object fails `inactive` too, so a misspelt path cannot pass as an object that is
    // switched off.
    void ExpectActive(const Command& c) {
        const std::string expected = c.subject + (c.active ? " active" : " inactive");
        if (engine::GameObject* object = Named(c, expected)) {
            Check(c, object->activeInHierarchy() == c.active, expected, std::string(ActiveText(*object)));
        }
    }

    // Looks at the button's own flag alone, not at whether its object is active; Press tells those
    // two cases apart.
    void ExpectInteractable(const Command& c) {
        const std::string expected = c.subject + (c.active ? " interactable" : " not interactable");
        if (const auto* button = PartOf<engine::Button>(c, expected, "an object without a button")) {
            Check(c, button->interactable == c.active, expected,
                  button->interactable ? "interactable" : "not interactable");
        }
    }

    void ExpectFill(const Command& c) {
        std::string expected = "the fill of " + c.subject + " to be " + c.written;
        if (c.tolerance) {
            expected += " within " + engine::FormatPreferenceFloat(*c.tolerance);
        }
        if (const auto* image = PartOf<engine::Image>(c, expected, "an object without an image")) {
            // Without a tolerance the floats must be equal bit for bit in value, which a fill
            // computed over several frames seldom is. With one, a fill of 0.5 meets 0.45 within
            // 0.1.
            const float fill = image->fillAmount;
            const bool ok =
                c.tolerance ? std::fabs(fill - c.floatValue) <= *c.tolerance : fill == c.floatValue;
            Check(c, ok, expected, engine::FormatPreferenceFloat(fill));
        }
    }

    // The text may stand anywhere in a line, and case matters.
    void ExpectLog(const Command& c) {
        bool found = false;
        for (const engine::LogLine& line : logWindow_) {
            if (line.text.find(c.subject) != std::string::npos) {
                found = true;
                break;
            }
        }
        // Built before the window is cleared, and left empty on success because Check does not
        // print it then.
        std::string got;
        if (!found) {
            got = logWindow_.empty() ? "no log line since the last expect log"
                                     : std::to_string(logWindow_.size()) + " other lines, the last " +
                                           Quote(logWindow_.back().text);
        }
        Check(c, found, "a log line containing " + Quote(c.subject), got);
        // Cleared on a pass and on a failure alike. If one frame logs "a" and then "b", `expect
        // log a` consumes both, and an `expect log b` right after it fails on an empty window.
        logWindow_.clear();
    }

    void ExpectSight(const Command& c) {
        SightOutcome outcome;
        switch (c.op) {
        case Op::ExpectCameraPosition:
        case Op::ExpectCameraRotation:
            outcome = CheckCamera(c);
            break;
        case Op::ExpectPosition:
            outcome = CheckPosition(Engine(), c);
            break;
        case Op::ExpectWholeRows:
            outcome = CheckWholeRows(Engine(), c);
            break;
        case Op::ExpectColor:
            outcome = CheckColor(Engine(), c);
            break;
        case Op::ExpectParticles:
            outcome = CheckParticles(Engine(), c);
            break;
        case Op::ExpectSky:
            outcome = CheckSky(c);
            break;
        case Op::ExpectCount:
            outcome = CheckCount(Engine(), c);
            break;
        default:
            outcome = CheckAnimator(Engine(), c);
            break;
        }
        Check(c, outcome.ok, outcome.expected, outcome.got);
    }

    // The game's own flushes of the store since the file began or since the last such check.
    void ExpectFlushes(const Command& c) {
        const long long flushes = engine::Prefs::SaveCount() - flushesSeen_;
        flushesSeen_ = engine::Prefs::SaveCount();
        Check(c, flushes == *c.count, std::to_string(*c.count) + " flushes of the store",
              std::to_string(flushes));
    }

    static bool RunsTheGame(Op op) {
        switch (op) {
        case Op::Start:
        case Op::Frames:
        case Op::Step:
        case Op::Touch:
        case Op::Wait:
        case Op::Tap:
        case Op::Swipe:
        case Op::Key:
        case Op::Press:
        case Op::Pause:
        case Op::Resume:
        case Op::Background:
        case Op::Steps:
        case Op::Quit:
            return true;
        default:
            return false;
        }
    }

    // SoundChecks decides and words both halves of the message; here the verdict is only counted.
    void ExpectSound(const Command& c) {
        const SoundChecks::Outcome outcome =
            c.op == Op::ExpectSound ? sounds_.Heard(c.subject) : sounds_.NotHeard(c.subject);
        Check(c, outcome.ok, outcome.expected, outcome.got);
    }

    // Dumps go to the same stream as the failures, so they appear in the order of the commands,
    // and they leave the counts alone.
    void DumpKeys(const Command& c) {
        const std::vector<engine::PreferenceEntry> entries = store_->Entries();
        out_ << Where(c.line) << "keys (" << entries.size() << ")\n";
        for (const engine::PreferenceEntry& entry : entries) {
            out_ << "  " << entry.key << " " << entry.KindName() << " " << entry.ValueText() << "\n";
        }
    }

    void DumpTree(const Command& c) {
        out_ << Where(c.line) << "tree of the scene " << Quote(Engine().activeScene()->name()) << "\n";
        WriteTree(Engine(), out_);
    }

    // The last error the log took since `since`, for messages about what went wrong.
    std::string LastError(std::size_t since) const {
        // The test compares i before lowering it, so the unsigned index is never used after
        // wrapping. With 5 lines and `since` 3 the body sees 4, then 3; with nothing logged since,
        // it does not run.
        for (std::size_t i = logWindow_.size(); i-- > since;) {
            if (logWindow_[i].level == engine::LogLevel::Error) {
                return logWindow_[i].text;
            }
        }
        return "no reason was logged";
    }

    std::string Where(int line) const {
        return line > 0 ? scenario_.file + ":" + std::to_string(line) + ": " : scenario_.file + ": ";
    }
    // Prints only; a caller that means a failure has to count it or stop the file itself.
    void Report(int line, const std::string& message) { out_ << Where(line) << message << "\n"; }
    void Note(int line, const std::string& message) { out_ << Where(line) << "note: " << message << "\n"; }

    const Scenario& scenario_;
    const PlayOptions& options_;
    std::ostream& out_;
    bool previousDeveloperMode_;
    int previousWindowW_, previousWindowH_;
    // The fakes of the device's services, for as long as the scenario plays.
    SimDevice device_;
    int sinkId_ = 0;
    // Log lines since the file began or since the last expect log.
    std::vector<engine::LogLine> logWindow_;
    // In place of the sound output while the file plays; declared before the engine, so that it is
    // still there for a sound the scene's objects play while they are destroyed.
    SoundChecks sounds_;
    // In place of the device's haptics while the file plays.
    HapticChecks haptics_;
    long long flushesSeen_ = engine::Prefs::SaveCount();
    // Declared before the game: the scene's objects may write keys while they are destroyed.
    std::unique_ptr<engine::PreferenceStore> store_;
    save::RestorePointShelf* shelf_ = nullptr; // the vault's
    std::unique_ptr<save::SaveVault> vault_;
    std::unique_ptr<GameSession> session_;
    FileOutcome outcome_;
};

} // namespace

// The Player is destroyed on return, which restores the shared state before the next file. Each
// scenario gets a new store object, but with a savePath they all open the same file, so keys one
// scenario saves can be there for the next.
FileOutcome PlayScenario(const Scenario& scenario, const PlayOptions& options, std::ostream& out) {
    Player player(scenario, options, out);
    return player.Play();
}

// An empty list prints "0 passed, 0 failed" and leaves a summary whose status is kExitPassed.
RunSummary RunScenarioFiles(const std::vector<std::filesystem::path>& files, const PlayOptions& options,
                            std::ostream& out) {
    RunSummary summary;
    for (const std::filesystem::path& file : files) {
        ParseResult parsed = LoadScenario(file);
        if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
            out << error->Describe() << "\n";
            // The flag outlives the loop: later files are still played and counted, but the exit
            // status stays kExitMalformed.
            summary.malformed = true;
            continue;
        }
        const FileOutcome outcome = PlayScenario(std::get<Scenario>(parsed), options, out);
        summary.passed += outcome.passed;
        summary.failed += outcome.failed;
        // Once set it stays set, so a later file that runs to its end does not hide an earlier
        // stop.
        summary.stopped = summary.stopped || outcome.stopped;
    }
    out << summary.passed << " passed, " << summary.failed << " failed\n";
    return summary;
}

} // namespace sim
