#include "save/FolderRestorePointShelf.h"

#include "engine/FilePreferenceBackend.h"

namespace save {

namespace {
constexpr std::string_view kExtension = ".txt";
}

FolderRestorePointShelf::FolderRestorePointShelf(std::filesystem::path folderIn)
    : folder(std::move(folderIn)) {}

std::filesystem::path FolderRestorePointShelf::FolderBeside(const std::filesystem::path& savePath) {
    std::filesystem::path beside = savePath.parent_path() / savePath.stem();
    beside += "-restore-points";
    return beside;
}

std::filesystem::path FolderRestorePointShelf::FileOf(std::string_view name) const {
    return folder / (std::string(name) + std::string(kExtension));
}

std::vector<std::string> FolderRestorePointShelf::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        // Temp files of a write cut short end in ".tmp" and are not points.
        if (file.extension() == kExtension) {
            names.push_back(file.stem().string());
        }
    }
    return names;
}

std::optional<std::string> FolderRestorePointShelf::Read(std::string_view name, std::string& error) const {
    engine::FilePreferenceBackend file(FileOf(name));
    engine::LoadResult loaded = file.Load();
    if (loaded.status == engine::LoadResult::Status::Loaded) {
        return std::move(loaded.text);
    }
    error = FileOf(name).string() + ": " +
            (loaded.status == engine::LoadResult::Status::NothingStored ? std::string("not there")
                                                                        : loaded.error);
    return std::nullopt;
}

bool FolderRestorePointShelf::Write(std::string_view name, std::string_view text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    engine::FilePreferenceBackend file(FileOf(name));
    return file.Save(text, error);
}

void FolderRestorePointShelf::Remove(std::string_view name) {
    std::error_code ec;
    std::filesystem::remove(FileOf(name), ec);
}

} // namespace save
