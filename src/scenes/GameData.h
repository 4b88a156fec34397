#pragma once

// The data folder: one JSON file per part of the scenes ("game.json" for the stage and the
// display, and one more file for each part that has its own settings), read and parsed once.

#include "scenes/SceneData.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scenes {

// One data file's text as the build carries it: its name without ".json", and its JSON.
struct DataFileText {
    std::string_view name;
    std::string_view text;
};

class GameData {
public:
    // Reads every "*.json" file of the folder, and those of its "strings" folder (the string
    // tables, named "strings/<code>"). Returns null after logging what is wrong and
    // where (a file that cannot be read, bad JSON with its line and column, no "game.json").
    static std::shared_ptr<const GameData> Load(const std::string& dir);
    // The same from texts carried in the program (the web page's, so that it needs no file
    // system); messages name each as "<dir>/<name>.json", as if read from that folder.
    static std::shared_ptr<const GameData> FromTexts(const std::string& dir,
                                                     std::span<const DataFileText> files);

    // The settings of "<name>.json"; throws SceneDataError naming the file when there is none.
    SceneData File(const std::string& name) const;
    bool HasFile(const std::string& name) const { return files_.count(name) != 0; }
    // The parsed JSON of "<name>.json" and the path messages name it by; null when there is none.
    const nlohmann::json* Json(const std::string& name, std::string* shownPath = nullptr) const;
    // The names of the files, in order ("game", "strings/en", ...).
    std::vector<std::string> Names() const;

private:
    bool Add(std::string_view name, std::string_view text);
    // Reads the "*.json" files of the folder `prefix` names ("" or "strings/") into "<prefix><stem>".
    bool AddFolder(const std::string& prefix);
    bool Finish() const;

    struct Entry {
        std::string shownPath; // as messages name it: "<dir>/<name>.json"
        nlohmann::json value;
    };
    std::string dir_;
    std::map<std::string, Entry> files_;
};

} // namespace scenes
