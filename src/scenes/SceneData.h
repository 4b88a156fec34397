#pragma once

#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace scenes {

// A scene setting that is missing or of the wrong kind. The message names the file and the
// setting ("data/game.json: ui.StepUI.size: expected [x, y]").
class SceneDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of a scene data file, with the path that led to it, so that every error names
// the setting it is about.
class SceneData {
public:
    SceneData(const nlohmann::json& value, std::string file, std::string path = {})
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    SceneData operator[](const char* key) const;
    SceneData operator[](std::size_t index) const;
    bool Has(const char* key) const;
    std::size_t size() const; // of an array

    float Float() const;
    int Int() const;
    bool Bool() const;
    std::string String() const;
    // A text the player reads: the setting holds its key in the string tables, and this is the
    // text in the player's language. A key the English table lacks is an error naming the setting.
    std::string Shown() const;
    // "#rrggbb" or "#rrggbbaa".
    engine::Color Color() const;
    engine::Vector2 Vec2() const;
    engine::Vector3 Vec3() const;
    std::vector<std::string> Strings() const;
    std::vector<engine::Color> Colors() const;

    // An array of at least `count` entries.
    const SceneData& AtLeast(std::size_t count) const;

    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& path() const { return path_; }

private:
    const nlohmann::json& Array() const;
    float Number(const nlohmann::json& v, const std::string& where) const;

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

} // namespace scenes
