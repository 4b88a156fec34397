#include "save/SaveVault.h"

#include "core/GameLog.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStoreText.h"
#include "save/ExportString.h"
#include "save/ImportCheck.h"
#include "save/RecoveryMessage.h"
#include "save/RestorePoint.h"
#include "save/SavedKeys.h"
#include "scenes/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <functional>

namespace save {

namespace {

SaveVault* installed = nullptr;

struct Snapshot {
    double playSeconds;
    std::int64_t madeAt;
    std::string saveText;
};

} // namespace

struct SaveVault::State {
    engine::PreferenceStore& store;
    std::unique_ptr<RestorePointShelf> shelf;
    WallClock clock;
    // Worded when it is taken, so that it is told in the language the game then shows.
    std::function<std::string()> recoveryMessage;
    double playSeconds = 0;
    double nextTimedAt = kTimedEverySeconds;
    // The timed points of this session, oldest first, back to about 30 minutes of play: the one
    // that old becomes the "older" point.
    std::deque<Snapshot> timed;
};

struct SaveVault::ReadPoint {
    std::string name;
    RestorePoint point;
};

SaveVault::SaveVault(engine::PreferenceStore& store, std::unique_ptr<RestorePointShelf> shelf,
                     WallClock clock)
    : state(std::make_unique<State>(
          State{store, std::move(shelf), std::move(clock), {}, 0, kTimedEverySeconds, {}})) {
    RecoverAtStart();
}

SaveVault::~SaveVault() {
    if (installed == this) {
        installed = nullptr;
    }
}

SaveVault* SaveVault::Current() {
    return installed;
}

void SaveVault::Install(SaveVault* vault) {
    installed = vault;
}

std::int64_t SaveVault::Now() const {
    return state->clock ? state->clock() : static_cast<std::int64_t>(std::time(nullptr));
}

// Newest first; points that cannot be read are logged and left out.
std::vector<SaveVault::ReadPoint> SaveVault::ReadablePoints() const {
    std::vector<ReadPoint> points;
    for (std::string& name : state->shelf->Names()) {
        std::string error;
        std::optional<std::string> text = state->shelf->Read(name, error);
        ReadPoint read{name, {}};
        if (!text || !ReadRestorePoint(*text, read.point, error)) {
            engine::Log::Error(gamelog::Save, "SAVE: the restore point \"" + name + "\" in " +
                                                  state->shelf->Describe() + " cannot be read: " + error);
            continue;
        }
        points.push_back(std::move(read));
    }
    std::sort(points.begin(), points.end(), [](const ReadPoint& a, const ReadPoint& b) {
        return a.point.madeAtUnixSeconds != b.point.madeAtUnixSeconds
                   ? a.point.madeAtUnixSeconds > b.point.madeAtUnixSeconds
                   : a.name < b.name;
    });
    return points;
}

void SaveVault::RecoverAtStart() {
    const engine::StoreStart& start = state->store.Start();
    const bool checksumOnly = start.outcome == engine::StoreStart::Outcome::ChecksumFailed;
    if (start.outcome != engine::StoreStart::Outcome::Unreadable && !checksumOnly) {
        return;
    }
    const bool copyKept = !start.keptAs.empty();
    std::vector<ReadPoint> points = ReadablePoints();
    if (points.empty()) {
        state->recoveryMessage = [checksumOnly, copyKept] {
            return checksumOnly ? LoadedAsItIsMessage(copyKept) : StartedAfreshMessage(copyKept);
        };
        engine::Log::Error(gamelog::Save,
                           "SAVE: no readable restore point in " + state->shelf->Describe() +
                               (checksumOnly ? "; the save is used as it stands" : "; a new game begins"));
        return;
    }
    const ReadPoint& newest = points.front();
    state->store.ReplaceAll(newest.point.entries);
    state->store.Flush();
    state->recoveryMessage = [madeAt = newest.point.madeAtUnixSeconds, now = Now(), copyKept] {
        return RestoredMessage(madeAt, now, copyKept);
    };
    engine::Log::Error(gamelog::Save, "SAVE: the save could not be read (" + start.problem +
                                          "); the restore point \"" + newest.name + "\" was loaded instead");
}

std::optional<std::string> SaveVault::TakeRecoveryMessage() {
    if (!state->recoveryMessage) {
        return std::nullopt;
    }
    std::optional<std::string> message = state->recoveryMessage();
    state->recoveryMessage = nullptr;
    return message;
}

bool SaveVault::KeepPoint(std::string_view name, std::int64_t madeAt, std::string_view reason,
                          std::string_view saveText) {
    std::string error;
    if (!state->shelf->Write(name, WriteRestorePoint(madeAt, reason, saveText), error)) {
        engine::Log::Error(gamelog::Save, "SAVE: the restore point \"" + std::string(name) +
                                              "\" could not be kept in " + state->shelf->Describe() + ": " +
                                              error);
        return false;
    }
    return true;
}

bool SaveVault::MakeRestorePoint(std::string_view reason) {
    if (state->store.Count() == 0) {
        return false;
    }
    return KeepPoint(reason, Now(), reason, state->store.Text());
}

void SaveVault::BeginSession() {
    MakeRestorePoint(kReasonSession);
}

void SaveVault::AddPlayTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    state->playSeconds += seconds;
    if (state->playSeconds >= state->nextTimedAt) {
        state->nextTimedAt = state->playSeconds + kTimedEverySeconds;
        RotateTimed();
    }
}

// The older point first, so a crash between the two writes never leaves only one of them new.
void SaveVault::RotateTimed() {
    if (state->store.Count() == 0) {
        return;
    }
    std::deque<Snapshot>& timed = state->timed;
    timed.push_back({state->playSeconds, Now(), state->store.Text()});
    std::optional<Snapshot> older;
    while (timed.size() > 1 && state->playSeconds - timed.front().playSeconds >= kOlderBySeconds) {
        older = std::move(timed.front());
        timed.pop_front();
    }
    if (older) {
        KeepPoint(kReasonOlder, older->madeAt, kReasonOlder, older->saveText);
    }
    KeepPoint(kReasonTimed, timed.back().madeAt, kReasonTimed, timed.back().saveText);
}

std::vector<RestorePointInfo> SaveVault::RestorePoints() const {
    std::vector<RestorePointInfo> infos;
    for (const ReadPoint& read : ReadablePoints()) {
        infos.push_back({static_cast<int>(infos.size()), read.point.madeAtUnixSeconds, read.point.reason,
                         SummarizeSave(read.point.entries)});
    }
    return infos;
}

bool SaveVault::LoadRestorePoint(int index, std::string& error) {
    std::vector<ReadPoint> points = ReadablePoints();
    if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
        error = "there is no restore point " + std::to_string(index) + " (there are " +
                std::to_string(points.size()) + ")";
        return false;
    }
    // Taken before the "load" point is made, which may be the very one chosen.
    std::vector<engine::PreferenceEntry> entries =
        std::move(points[static_cast<std::size_t>(index)].point.entries);
    MakeRestorePoint(kReasonLoad);
    return ReplaceGame(std::move(entries), error);
}

std::string SaveVault::ExportString() {
    state->store.Flush();
    std::vector<engine::PreferenceEntry> entries = state->store.Entries();
    std::erase_if(entries,
                  [](const engine::PreferenceEntry& entry) { return keys::IsDeviceLocalKey(entry.key); });
    return MakeExportString(engine::SerializePreferences(entries));
}

ImportPreview SaveVault::CheckImport(std::string_view stringOrFileText) const {
    CheckedImport checked = CheckImportText(stringOrFileText);
    return {std::move(checked.error), checked.summary};
}

bool SaveVault::Import(std::string_view text, std::string& error) {
    CheckedImport checked = CheckImportText(text);
    if (!checked.error.empty()) {
        error = std::move(checked.error);
        return false;
    }
    MakeRestorePoint(kReasonImport);
    return ReplaceGame(std::move(checked.entries), error);
}

// The keys of this device stay; everything else becomes `entries`.
bool SaveVault::ReplaceGame(std::vector<engine::PreferenceEntry> entries, std::string& error) {
    std::erase_if(entries,
                  [](const engine::PreferenceEntry& entry) { return keys::IsDeviceLocalKey(entry.key); });
    for (engine::PreferenceEntry& local : state->store.Entries()) {
        if (keys::IsDeviceLocalKey(local.key)) {
            entries.push_back(std::move(local));
        }
    }
    engine::PreferenceStore& store = state->store;
    auto write = [&store, entries = std::move(entries)] {
        scenes::StartAppState();
        store.ReplaceAll(entries);
        if (!store.Flush()) {
            engine::Log::Error(gamelog::Save,
                               "SAVE: the new game could not be written: " + store.LastError());
        }
    };
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine != nullptr && engine->activeScene() != nullptr) {
        // The running scene goes first; its objects may write keys on the way out.
        return engine->RequestScene(scenes::kGameScene, std::move(write)) ||
               (error = "the game scene cannot be started", false);
    }
    write();
    if (store.Dirty()) {
        error = "the new game could not be written: " + store.LastError();
        return false;
    }
    return true;
}

} // namespace save
