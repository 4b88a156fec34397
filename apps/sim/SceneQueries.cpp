#include "SceneQueries.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/DirectPress.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <ostream>
#include <vector>

namespace sim {

namespace {

constexpr std::string_view kAnyDepth = "*/";
// A message names at most this many of the objects that match.
constexpr std::size_t kNamedMatches = 4;

// Cuts at each slash and keeps empty pieces: "A//B" gives "A", "" and "B", and an empty chain
// gives one empty name. The result therefore has at least one name, which MatchChain needs to read
// names[0]. The names are views into the caller's text and must not outlive it.
std::vector<std::string_view> SplitNames(std::string_view chain) {
    std::vector<std::string_view> names;
    std::size_t at = 0;
    while (true) {
        const std::size_t slash = chain.find('/', at);
        names.push_back(
            chain.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos) {
            return names;
        }
        at = slash + 1;
    }
}

// Depth first: `matched` names of the chain are matched by the objects above this one.
void MatchChain(engine::GameObject& object, const std::vector<std::string_view>& names, std::size_t matched,
                std::vector<engine::GameObject*>& found) {
    // A destroyed object is skipped together with everything below it.
    if (object.IsDestroyed()) {
        return;
    }
    const bool last = matched + 1 == names.size();
    // For the names A and B, the tree A/X/B matches: A raises matched to 1, X passes it on
    // unchanged, and B meets the last name. After a full match the count stays as it is, so in
    // A/B/B both objects named B are found.
    if (object.name() == names[matched]) {
        if (last) {
            found.push_back(&object);
        } else {
            // matched is a by-value parameter, so this step counts for the object's descendants
            // and not for its siblings.
            ++matched;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        MatchChain(object.child(i), names, matched, found);
    }
}

void MatchInScene(const engine::Scene& scene, const std::vector<std::string_view>& names,
                  std::vector<engine::GameObject*>& found) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        MatchChain(scene.root(i), names, 0, found);
    }
}

// Each name of the path in turn, from a root down.
void MatchPath(engine::GameObject& object, const std::vector<std::string_view>& names, std::size_t depth,
               std::vector<engine::GameObject*>& found) {
    if (object.IsDestroyed() || object.name() != names[depth]) {
        return;
    }
    if (depth + 1 == names.size()) {
        found.push_back(&object);
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        MatchPath(object.child(i), names, depth + 1, found);
    }
}

// The loaded scene's objects first, then the kept ones.
template <class Match> std::vector<engine::GameObject*> MatchEverywhere(engine::Engine& engine, Match match) {
    std::vector<engine::GameObject*> found;
    auto inScene = [&](const engine::Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            match(scene.root(i), found);
        }
    };
    if (engine::Scene* scene = engine.activeScene()) {
        inScene(*scene);
    }
    inScene(engine.persistentScene());
    return found;
}

// Collects from both scenes before deciding, so one match in the loaded scene and one among the
// kept objects make two and give a problem, where a plain path would take the first.
Lookup FindByChain(engine::Engine& engine, std::string_view path) {
    const std::vector<std::string_view> names = SplitNames(path.substr(kAnyDepth.size()));
    for (std::string_view name : names) {
        if (name.empty()) {
            return {nullptr, "the path " + std::string(path) + " has an empty name in it"};
        }
    }
    std::vector<engine::GameObject*> found;
    if (engine::Scene* scene = engine.activeScene()) {
        MatchInScene(*scene, names, found);
    }
    MatchInScene(engine.persistentScene(), names, found);
    if (found.size() == 1) {
        return {found.front(), {}};
    }
    if (found.empty()) {
        return {nullptr, "no object matches " + std::string(path)};
    }
    std::string problem = std::to_string(found.size()) + " objects match " + std::string(path) + ":";
    for (std::size_t i = 0; i < found.size() && i < kNamedMatches; ++i) {
        problem += (i == 0 ? " " : ", ") + PathOf(*found[i]);
    }
    // With six matches the message gives the count, four full paths and then the dots.
    if (found.size() > kNamedMatches) {
        problem += ", ...";
    }
    return {nullptr, problem};
}

} // namespace

std::vector<engine::GameObject*> FindAll(engine::Engine& engine, std::string_view path) {
    const bool anyDepth = path.substr(0, kAnyDepth.size()) == kAnyDepth;
    const std::vector<std::string_view> names = SplitNames(anyDepth ? path.substr(kAnyDepth.size()) : path);
    return MatchEverywhere(engine, [&](engine::GameObject& root, std::vector<engine::GameObject*>& found) {
        if (anyDepth) {
            MatchChain(root, names, 0, found);
        } else {
            MatchPath(root, names, 0, found);
        }
    });
}

Lookup FindObject(engine::Engine& engine, std::string_view path) {
    if (path.substr(0, kAnyDepth.size()) == kAnyDepth) {
        return FindByChain(engine, path);
    }
    if (engine::Scene* scene = engine.activeScene()) {
        if (engine::GameObject* object = scene->FindByPath(path)) {
            return {object, {}};
        }
    }
    if (engine::GameObject* object = engine.persistentScene().FindByPath(path)) {
        return {object, {}};
    }
    return {nullptr, "no object at " + std::string(path)};
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::GameObject* up = object.parent(); up; up = up->parent()) {
        path = up->name() + "/" + path;
    }
    return path;
}

// A text component with an empty string gives an empty string, not nullopt, so callers can tell
// the two apart.
std::optional<std::string> TextOf(const engine::GameObject& object) {
    if (const auto* text = object.GetComponent<engine::Text>()) {
        return text->text;
    }
    return std::nullopt;
}

PressOutcome PressButton(engine::GameObject& object) {
    auto* button = object.GetComponent<engine::Button>();
    if (!button) {
        return PressOutcome::NoButton;
    }
    if (!button->IsActiveAndEnabled()) {
        return PressOutcome::Inactive;
    }
    // Press has the last word: when it returns false, the outcome is NotInteractable.
    return button->Press() ? PressOutcome::Pressed : PressOutcome::NotInteractable;
}

PressOutcome CanPress(const engine::GameObject& object) {
    switch (engine::CheckDirectPress(object)) {
    case engine::DirectPressCheck::Pressable:
        return PressOutcome::Pressed;
    case engine::DirectPressCheck::NoButton:
        return PressOutcome::NoButton;
    case engine::DirectPressCheck::Inactive:
        return PressOutcome::Inactive;
    case engine::DirectPressCheck::NotInteractable:
        return PressOutcome::NotInteractable;
    }
    return PressOutcome::NoButton;
}

void PointerDownOn(engine::GameObject& object) {
    engine::PointerDownOn(object);
}

void PointerUpOn(engine::GameObject& object) {
    engine::PointerUpOn(object);
}

std::string_view ActiveText(const engine::GameObject& object) {
    if (object.activeInHierarchy()) {
        return "active";
    }
    // The object's own flag is on here only if something above it is off. When both are off, the
    // plain "inactive" is returned.
    return object.activeSelf() ? "inactive (a parent is inactive)" : "inactive";
}

namespace {

void WriteObject(const engine::GameObject& object, int depth, std::ostream& out) {
    if (object.IsDestroyed()) {
        return;
    }
    // Roots have depth 0 and are indented by two spaces; an object at depth 2 gets six.
    out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << object.name() << " ["
        << ActiveText(object) << "]";
    if (std::optional<std::string> text = TextOf(object)) {
        out << " text \"";
        for (char c : *text) {
            // Line breaks in the text are written as a backslash and n, so they don't split the
            // object's line.
            if (c == '\n') {
                out << "\\n";
            } else {
                out << c;
            }
        }
        out << "\"";
    }
    out << "\n";
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        WriteObject(object.child(i), depth + 1, out);
    }
}

void WriteScene(const engine::Scene& scene, std::ostream& out) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        WriteObject(scene.root(i), 0, out);
    }
}

} // namespace

void WriteTree(engine::Engine& engine, std::ostream& out) {
    if (engine::Scene* scene = engine.activeScene()) {
        WriteScene(*scene, out);
    }
    if (engine.persistentScene().rootCount() > 0) {
        out << "  (kept across scene loads)\n";
        WriteScene(engine.persistentScene(), out);
    }
}

} // namespace sim
