#include "scenes/GameData.h"

#include "core/GameLog.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace scenes {

namespace {

// The data files are a few kilobytes; anything this large is not one of ours.
constexpr std::uintmax_t kMaxDataFileBytes = 4u << 20;

bool ReadDataFile(const std::filesystem::path& file, const std::string& shown, std::string& text) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) > kMaxDataFileBytes || error) {
        engine::Log::Error(gamelog::Data, shown + ": cannot be read" + (error ? "" : " (larger than 4 MB)"));
        return false;
    }
    // C's stdio rather than a file stream: the page then links no stream or locale machinery.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (in) {
        text.resize(std::filesystem::file_size(file, error));
        text.resize(error ? 0 : std::fread(text.data(), 1, text.size(), in.get()));
    }
    if (!in || error || std::ferror(in.get())) {
        engine::Log::Error(gamelog::Data, shown + ": cannot be read");
        return false;
    }
    return true;
}

} // namespace

bool GameData::Add(std::string_view name, std::string_view text) {
    Entry& entry = files_[std::string(name)];
    entry.shownPath = dir_ + "/" + std::string(name) + ".json";
    try {
        entry.value = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error(gamelog::Data, entry.shownPath + ": not valid JSON: " + e.what());
        return false;
    }
}

bool GameData::Finish() const {
    if (!HasFile("game")) {
        engine::Log::Error(gamelog::Data, dir_ + "/game.json: cannot be read");
        return false;
    }
    return true;
}

std::shared_ptr<const GameData> GameData::Load(const std::string& dir) {
    auto data = std::make_shared<GameData>();
    data->dir_ = dir;
    bool ok = data->AddFolder("");
    if (std::filesystem::is_directory(dir + "/strings")) {
        ok = data->AddFolder("strings/") && ok;
    }
    ok = data->Finish() && ok;
    return ok ? data : nullptr;
}

bool GameData::AddFolder(const std::string& prefix) {
    const std::string folder = prefix.empty() ? dir_ : dir_ + "/" + prefix.substr(0, prefix.size() - 1);
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        engine::Log::Error(gamelog::Data, folder + ": the data folder cannot be read: " + error.message());
        return false;
    }
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& file : files) {
        const std::string name = prefix + file.stem().string();
        const std::string shown = dir_ + "/" + prefix + file.filename().string();
        std::string text;
        if (ReadDataFile(file, shown, text)) {
            ok = Add(name, text) && ok;
        } else {
            files_[name].shownPath = shown;
            ok = false;
        }
    }
    return ok;
}

const nlohmann::json* GameData::Json(const std::string& name, std::string* shownPath) const {
    const auto it = files_.find(name);
    if (it == files_.end()) {
        return nullptr;
    }
    if (shownPath) {
        *shownPath = it->second.shownPath;
    }
    return &it->second.value;
}

std::vector<std::string> GameData::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : files_) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<const GameData> GameData::FromTexts(const std::string& dir,
                                                    std::span<const DataFileText> files) {
    auto data = std::make_shared<GameData>();
    data->dir_ = dir;
    bool ok = true;
    for (const auto& file : files) {
        ok = data->Add(file.name, file.text) && ok;
    }
    ok = data->Finish() && ok;
    return ok ? data : nullptr;
}

SceneData GameData::File(const std::string& name) const {
    auto it = files_.find(name);
    if (it == files_.end()) {
        throw SceneDataError(dir_ + "/" + name + ".json: the data file is missing");
    }
    return SceneData(it->second.value, it->second.shownPath);
}

} // namespace scenes
