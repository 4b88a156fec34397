/*
 * Answers what a player can see or press by path, on top of FindObject, CanPress and TextOf. The
 * path overloads go through Find, which remembers weak references, and then use the pointer
 * overloads, which accept null. Rows keeps its own cache of list rows and their buttons.
 */
#include "Screen.h"

#include "SceneQueries.h"
#include "ShownText.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace sim {

engine::GameObject* Screen::Find(const std::string& path) {
    auto it = found_.find(path);
    // A miss is remembered as a null reference and is not searched for again. Only an object that
    // was found and has since died is looked up anew.
    if (it == found_.end() || (it->second.Raw() && !it->second.Alive())) {
        it =
            found_
                .insert_or_assign(path, engine::WeakRef<engine::GameObject>(FindObject(engine_, path).object))
                .first;
    }
    return it->second.Get();
}

bool Screen::Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

bool Screen::Shown(const std::string& path) {
    return Shown(Find(path));
}

bool Screen::Pressable(const engine::GameObject* object) {
    return object && CanPress(*object) == PressOutcome::Pressed;
}

bool Screen::Pressable(const std::string& path) {
    return Pressable(Find(path));
}

std::string Screen::Text(const engine::GameObject* object) {
    if (!object) {
        return {};
    }
    return TextOf(*object).value_or(std::string());
}

std::string Screen::Text(const std::string& path) {
    return Text(Find(path));
}

std::optional<double> Screen::Amount(const std::string& path) {
    return ReadAmount(Text(path));
}

std::optional<int> Screen::Count(const std::string& path, std::string_view prefix) {
    return ReadCount(Text(path), prefix);
}

const std::vector<ShownRow>& Screen::Rows(const std::string& contentPath, const std::string& buttonName) {
    FoundRows& found = rows_[contentPath + "\n" + buttonName];
    // An empty result never counts as complete, so a list without rows is searched again on each
    // call.
    const bool allThere = !found.alive.empty() && std::all_of(found.alive.begin(), found.alive.end(),
                                                              [](const auto& ref) { return ref.Alive(); });
    if (allThere) {
        return found.rows;
    }
    found = {};
    if (engine::GameObject* content = Find(contentPath)) {
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            engine::GameObject& row = content->child(i);
            if (engine::GameObject* button = row.Find(buttonName)) {
                found.rows.push_back({row.name(), &row, button});
                // Row and button are tracked separately, since the loss of either must trigger a
                // new search.
                found.alive.emplace_back(&row);
                found.alive.emplace_back(button);
            }
        }
    }
    return found.rows;
}

} // namespace sim
