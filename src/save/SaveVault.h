#pragma once

// The game's side of the save: export and import strings, restore points and the recovery of a
// save that could not be read.
//
// How the rest of the game reaches it: the front end (desktop, page, headless runner) owns one
// vault next to its preference store and installs it with SaveVault::Install for as long as the
// engine runs; game code and scene builders take SaveVault::Current(), which is null when no vault
// is installed (unit tests that build a scene on a bare store): callers then do without (no
// restore point, no settings rows). All of it runs on the main thread.
//
// Replacing the game (Import, LoadRestorePoint) never touches the store while the scene's objects
// are alive: the vault asks the engine for a reload of the game scene and swaps the keys in after
// the old scene is gone and before the new one is built, so the new scene starts from exactly the
// keys written, as at any start (what the game keeps for the app's whole run starts afresh too,
// scenes::StartAppState). Without a running engine (the command line) the keys are written at once.

#include "engine/PreferenceStore.h"
#include "save/RestorePointShelf.h"
#include "save/SaveSummary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace save {

struct RestorePointInfo {
    int index = 0;                      // what LoadRestorePoint takes; 0 is the newest
    std::int64_t madeAtUnixSeconds = 0; // the device's clock when it was made, for the label only
    std::string reason;                 // one of the kReason* names below
    SaveSummary summary;
};

struct ImportPreview {
    std::string error; // empty: the text is a save this game can load
    SaveSummary summary;
};

// Why a restore point was made; also the names a list shows.
inline constexpr std::string_view kReasonTimed = "timed";     // every 5 minutes of play
inline constexpr std::string_view kReasonOlder = "older";     // about 30 minutes of play before
inline constexpr std::string_view kReasonSession = "session"; // how the previous session ended
inline constexpr std::string_view kReasonRestart = "restart"; // before the restart for influence
inline constexpr std::string_view kReasonOffline = "offline"; // before a big offline reward
inline constexpr std::string_view kReasonImport = "import";   // before an import
inline constexpr std::string_view kReasonLoad = "load";       // before loading a restore point

class SaveVault {
public:
    // The device's clock in Unix seconds (labels of restore points, the recovery message).
    using WallClock = std::function<std::int64_t()>;

    // Takes over recovery at once: when the store could not read its save, the newest readable
    // restore point is loaded into it and a recovery message is kept for TakeRecoveryMessage. Then
    // keeps the game as it starts as the "session" restore point.
    SaveVault(engine::PreferenceStore& store, std::unique_ptr<RestorePointShelf> shelf, WallClock clock = {});
    ~SaveVault();
    SaveVault(const SaveVault&) = delete;
    SaveVault& operator=(const SaveVault&) = delete;

    // The vault game code reaches; null when none is installed. Install(nullptr) removes it.
    static SaveVault* Current();
    static void Install(SaveVault* vault);

    // The export string of the current game: flushes first; device-local keys are left out.
    std::string ExportString();
    // Checks an export string, or the text of an exported file, without changing anything.
    ImportPreview CheckImport(std::string_view stringOrFileText) const;
    // Makes the restore point "import" of the current game, writes the imported save and restarts
    // the game scene from it. False and why when the text is refused; nothing changes then.
    bool Import(std::string_view text, std::string& error);

    // Newest first.
    std::vector<RestorePointInfo> RestorePoints() const;
    // Makes the restore point "load" of the current game first, writes the chosen one's save and
    // restarts the game scene from it. False and why when it cannot be read; nothing changes then.
    bool LoadRestorePoint(int index, std::string& error);

    // The words for the player after a recovery at start, once; empty afterwards and when none.
    // The vault recovers before the boot scene runs; the notice belongs to the game scene, which
    // the boot scene loads only once its questions are answered, so taking it while the game scene
    // is built or wakes puts it after them. It goes above the rules' pop-ups (the offline earnings
    // and the daily gift open on the game scene's first frames, or when the clock answers).
    std::optional<std::string> TakeRecoveryMessage();

    // The front ends call it once the game starts playing (not the command line): keeps the game
    // as this session starts, which is how the previous one ended, as the "session" point.
    void BeginSession();
    // A restore point of the current game before a risky moment (kReasonRestart, kReasonOffline):
    // keeps the keys as the store holds them now (no extra flush: the game's own flush points
    // stay as they are) under that reason, replacing the previous one of that reason. False
    // (logged) when it could not be kept, or when the game holds no keys yet; the game goes on.
    bool MakeRestorePoint(std::string_view reason);
    // Seconds of play (unscaled frame time while the game runs): every 5 minutes the timed restore
    // point is replaced, and one about 30 minutes of play older is kept.
    void AddPlayTime(float seconds);

    static constexpr double kTimedEverySeconds = 5 * 60;
    static constexpr double kOlderBySeconds = 30 * 60;

private:
    struct State;
    struct ReadPoint;
    std::vector<ReadPoint> ReadablePoints() const;
    void RecoverAtStart();
    bool KeepPoint(std::string_view name, std::int64_t madeAt, std::string_view reason,
                   std::string_view saveText);
    void RotateTimed();
    bool ReplaceGame(std::vector<engine::PreferenceEntry> entries, std::string& error);
    std::int64_t Now() const;

    std::unique_ptr<State> state;
};

} // namespace save
