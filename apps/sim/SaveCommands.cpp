#include "SaveCommands.h"

#include "ScenarioPlayer.h"
#include "engine/DeviceLanguage.h"
#include "engine/FileLock.h"
#include "engine/FilePreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreText.h"
#include "save/FolderRestorePointShelf.h"
#include "save/RecoveryMessage.h"
#include "save/SaveVault.h"
#include "scenes/GameStrings.h"
#include "strings/Strings.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace sim {

namespace {

// The save and its vault as the desktop keeps them.
struct OpenSave {
    engine::PreferenceStore store;
    save::SaveVault vault;

    explicit OpenSave(const std::filesystem::path& path)
        : store(std::make_unique<engine::FilePreferenceBackend>(path)),
          vault(store, std::make_unique<save::FolderRestorePointShelf>(
                           save::FolderRestorePointShelf::FolderBeside(path))) {}
};

// A game playing on the save would write its own keys over whatever is done here.
std::optional<engine::FileLock> HoldSave(const std::filesystem::path& savePath, std::ostream& err) {
    std::string error;
    std::optional<engine::FileLock> lock = engine::FileLock::TryHold(savePath, error);
    if (!lock) {
        err << error << "; close that game first (nothing was changed)\n";
    }
    return lock;
}

void TellRecovery(OpenSave& open, std::ostream& err) {
    // Told before any game starts: in the device's language, from the data folder's tables.
    if (scenes::EnsureStrings(TOLLIVAR_DATA_DIR)) {
        strings::Strings::Use(strings::FromDeviceCode(engine::DeviceLanguage::Code()));
    }
    if (std::optional<std::string> message = open.vault.TakeRecoveryMessage()) {
        err << *message << "\n";
    }
}

std::string SummaryText(const save::SaveSummary& summary) {
    return "level " + std::to_string(summary.level) + ", money " +
           engine::FormatPreferenceFloat(summary.money) + ", rubies " + std::to_string(summary.rubies) +
           ", influence " + std::to_string(summary.influence);
}

bool ReadSource(const std::string& source, std::istream& in, std::string& text, std::ostream& err) {
    std::ostringstream buffer;
    if (source == "-") {
        buffer << in.rdbuf();
    } else {
        std::ifstream file(source, std::ios::binary);
        if (!file) {
            err << source << ": cannot be read\n";
            return false;
        }
        buffer << file.rdbuf();
    }
    text = buffer.str();
    return true;
}

} // namespace

int ExportSave(const std::filesystem::path& savePath, std::ostream& out, std::ostream& err) {
    const std::optional<engine::FileLock> lock = HoldSave(savePath, err);
    if (!lock) {
        return kExitFailed;
    }
    OpenSave open(savePath);
    TellRecovery(open, err);
    if (open.store.Count() == 0) {
        err << savePath.string() << ": there is no saved game to export\n";
        return kExitFailed;
    }
    out << open.vault.ExportString() << "\n";
    return kExitPassed;
}

int ImportSave(const std::filesystem::path& savePath, const std::string& source, std::istream& in,
               std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadSource(source, in, text, err)) {
        return kExitFailed;
    }
    const std::optional<engine::FileLock> lock = HoldSave(savePath, err);
    if (!lock) {
        return kExitFailed;
    }
    OpenSave open(savePath);
    TellRecovery(open, err);
    const save::ImportPreview preview = open.vault.CheckImport(text);
    if (!preview.error.empty()) {
        err << "import refused: " << preview.error << "; the save is unchanged\n";
        return kExitMalformed;
    }
    std::string error;
    if (!open.vault.Import(text, error)) {
        err << "import failed: " << error << "\n";
        return kExitFailed;
    }
    out << "imported: " << SummaryText(preview.summary) << "\n";
    return kExitPassed;
}

int ListRestorePoints(const std::filesystem::path& savePath, std::ostream& out, std::ostream& err) {
    const std::optional<engine::FileLock> lock = HoldSave(savePath, err);
    if (!lock) {
        return kExitFailed;
    }
    OpenSave open(savePath);
    TellRecovery(open, err);
    for (const save::RestorePointInfo& info : open.vault.RestorePoints()) {
        out << info.index << "  " << info.madeAtUnixSeconds << "  "
            << save::LocalClockText(info.madeAtUnixSeconds) << "  " << info.reason << "  "
            << SummaryText(info.summary) << "\n";
    }
    return kExitPassed;
}

int LoadRestorePoint(const std::filesystem::path& savePath, int index, std::ostream& out, std::ostream& err) {
    const std::optional<engine::FileLock> lock = HoldSave(savePath, err);
    if (!lock) {
        return kExitFailed;
    }
    OpenSave open(savePath);
    TellRecovery(open, err);
    std::string error;
    if (!open.vault.LoadRestorePoint(index, error)) {
        err << "restore refused: " << error << "; the save is unchanged\n";
        return kExitMalformed;
    }
    out << "restored point " << index << "\n";
    return kExitPassed;
}

} // namespace sim
