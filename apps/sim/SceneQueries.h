#pragma once

// What the runner reads from and does to the running scene: objects by path, their texts and
// active flags, pressing buttons, and the tree dump.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace sim {

// An object looked up by a path, or why there is none to take.
struct Lookup {
    engine::GameObject* object = nullptr;
    std::string problem; // when object is null: "no object at ...", "3 objects match ..."
};

// The object at a path of names from the scene root ("Canvas/Panel/Title"), active or not: in the
// loaded scene first, then among the objects kept across scene loads. A path that starts with "*/"
// is a chain of names instead, each under the one before at any depth ("*/nbrbills/Price": the
// object named Price somewhere under one named nbrbills), which must match exactly one object.
Lookup FindObject(engine::Engine& engine, std::string_view path);

// Every object a path names, where FindObject wants exactly one: objects made at run time often
// share a name ("*/Canvas/FxUIText": every floating text), and so may siblings on one path.
std::vector<engine::GameObject*> FindAll(engine::Engine& engine, std::string_view path);

// The names from the scene root down to the object, joined by '/'.
std::string PathOf(const engine::GameObject& object);

// The text the object shows, or nothing when it has no text component.
std::optional<std::string> TextOf(const engine::GameObject& object);

enum class PressOutcome { Pressed, NoButton, Inactive, NotInteractable };

// Clicks the object's button, as a release over it would (no pointer handler hears it).
PressOutcome PressButton(engine::GameObject& object);

// Whether a finger could press the object: it is active, it has a button or a pointer handler, and
// its button (if it has one) is interactable.
PressOutcome CanPress(const engine::GameObject& object);
// What a finger on the object does, sent to it alone (not through the screen): the pointer goes
// down on every pointer handler on it; then it comes up on them, clicks them and clicks its button.
void PointerDownOn(engine::GameObject& object);
void PointerUpOn(engine::GameObject& object);

// "active"; "inactive"; or "inactive (a parent is inactive)" when only a parent is off.
std::string_view ActiveText(const engine::GameObject& object);

// Every object of the loaded scene (then of the kept objects), one a line, indented by depth,
// with its active state and its text.
void WriteTree(engine::Engine& engine, std::ostream& out);

} // namespace sim
