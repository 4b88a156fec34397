#include "save/SaveVault.h"

#include "engine/PreferenceStore.h"

namespace save {

namespace {
SaveVault* installed = nullptr;
}

struct SaveVault::State {
    engine::PreferenceStore& store;
    std::unique_ptr<RestorePointShelf> shelf;
    WallClock clock;
};

SaveVault::SaveVault(engine::PreferenceStore& store, std::unique_ptr<RestorePointShelf> shelf, WallClock clock)
    : state(std::make_unique<State>(State{store, std::move(shelf), std::move(clock)})) {}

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

std::string SaveVault::ExportString() {
    return {};
}

ImportPreview SaveVault::CheckImport(std::string_view) const {
    return {"importing is not built yet", {}};
}

bool SaveVault::Import(std::string_view, std::string& error) {
    error = "importing is not built yet";
    return false;
}

std::vector<RestorePointInfo> SaveVault::RestorePoints() const {
    return {};
}

bool SaveVault::LoadRestorePoint(int, std::string& error) {
    error = "restore points are not built yet";
    return false;
}

std::optional<std::string> SaveVault::TakeRecoveryMessage() {
    return std::nullopt;
}

bool SaveVault::MakeRestorePoint(std::string_view) {
    return false;
}

void SaveVault::AddPlayTime(float) {}

} // namespace save
