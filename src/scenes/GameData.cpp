#include "scenes/GameData.h"

#include "core/GameLog.h"
#include "engine/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace scenes {

namespace {

// The data files are a few kilobytes; anything this large is not one of ours.
constexpr std::uintmax_t kMaxDataFileBytes = 4u << 20;

bool ReadDataFile(const std::filesystem::path& file, const std::string& shown, nlohmann::json& into) {
    std::error_code error;
    if (std::filesystem::file_size(file, error) > kMaxDataFileBytes || error) {
        engine::Log::Error(gamelog::Data, shown + ": cannot be read" + (error ? "" : " (larger than 4 MB)"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error(gamelog::Data, shown + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        into = nlohmann::json::parse(text.str());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error(gamelog::Data, shown + ": not valid JSON: " + e.what());
        return false;
    }
}

} // namespace

std::shared_ptr<const GameData> GameData::Load(const std::string& dir) {
    auto data = std::make_shared<GameData>();
    data->dir_ = dir;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        engine::Log::Error(gamelog::Data, dir + ": the data folder cannot be read: " + error.message());
        return nullptr;
    }
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& file : files) {
        std::string name = file.stem().string();
        Entry& entry = data->files_[name];
        entry.shownPath = dir + "/" + file.filename().string();
        ok = ReadDataFile(file, entry.shownPath, entry.value) && ok;
    }
    if (!data->HasFile("game")) {
        engine::Log::Error(gamelog::Data, dir + "/game.json: cannot be read");
        ok = false;
    }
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
