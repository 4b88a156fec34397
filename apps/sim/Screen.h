#pragma once

// What the simulated player looks at: objects of the running scene found by their names (the
// paths of the scenario runner), looked up the first time and remembered for the session, and
// what they show: their texts, whether they are shown, whether a finger could press them.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/WeakRef.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace sim {

// One row of a menu list, as the eye takes it in: its name, the row and its button.
struct ShownRow {
    std::string name;
    engine::GameObject* row = nullptr;
    engine::GameObject* button = nullptr;
};

class Screen {
public:
    explicit Screen(engine::Engine& engine) : engine_(engine) {}

    // The object at `path` (a path from the scene root, or a "*/" chain), remembered after the
    // first look; null when the scene has none, as when this build lacks that feature.
    engine::GameObject* Find(const std::string& path);

    // There and shown (active with all its parents).
    bool Shown(const std::string& path);
    static bool Shown(const engine::GameObject* object);
    // A finger could press it now: shown, with a button or pointer handler, interactable.
    bool Pressable(const std::string& path);
    static bool Pressable(const engine::GameObject* object);
    // Its text, or empty when it has none.
    std::string Text(const std::string& path);
    static std::string Text(const engine::GameObject* object);
    // The money amount or count its text shows.
    std::optional<double> Amount(const std::string& path);
    std::optional<int> Count(const std::string& path, std::string_view prefix = {});

    // The rows of a list: the children of the object at `contentPath` that have a child
    // `buttonName`, in list order, shown or not. Empty when there is no such list. Looked up again
    // when one of them is gone; valid until the next call.
    const std::vector<ShownRow>& Rows(const std::string& contentPath, const std::string& buttonName);

private:
    engine::Engine& engine_;
    std::unordered_map<std::string, engine::WeakRef<engine::GameObject>> found_;
    // The rows as found, and the objects they point at, to find them again once one is gone.
    struct FoundRows {
        std::vector<ShownRow> rows;
        std::vector<engine::WeakRef<engine::GameObject>> alive;
    };
    std::unordered_map<std::string, FoundRows> rows_;
};

} // namespace sim
