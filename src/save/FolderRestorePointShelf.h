#pragma once

// The desktop's restore points: one file a point, "<name>.txt", in a folder beside the save
// ("save.txt" keeps them in "save-restore-points"). Each file is replaced the way the save is (a
// temp file, synced, renamed over), so a crash leaves the old point or the new one.

#include "save/RestorePointShelf.h"

#include <filesystem>

namespace save {

class FolderRestorePointShelf : public RestorePointShelf {
public:
    explicit FolderRestorePointShelf(std::filesystem::path folder);
    // The folder beside `savePath`.
    static std::filesystem::path FolderBeside(const std::filesystem::path& savePath);

    std::string Describe() const override { return folder.string(); }
    std::vector<std::string> Names() const override;
    std::optional<std::string> Read(std::string_view name, std::string& error) const override;
    bool Write(std::string_view name, std::string_view text, std::string& error) override;
    void Remove(std::string_view name) override;

private:
    std::filesystem::path FileOf(std::string_view name) const;

    std::filesystem::path folder;
};

} // namespace save
