#pragma once

// What the runner reads from and does to the running scene: objects by path, their texts and
// active flags, pressing buttons, and the tree dump.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace sim {

// The object at a path of names from the scene root ("Canvas/Panel/Title"), active or not: in the
// loaded scene first, then among the objects kept across scene loads. Null when there is none.
engine::GameObject* FindObject(engine::Engine& engine, std::string_view path);

// The text the object shows, or nothing when it has no text component.
std::optional<std::string> TextOf(const engine::GameObject& object);

enum class PressOutcome { Pressed, NoButton, Inactive, NotInteractable };

// Clicks the object's button, as a release over it would.
PressOutcome PressButton(engine::GameObject& object);

// "active"; "inactive"; or "inactive (a parent is inactive)" when only a parent is off.
std::string_view ActiveText(const engine::GameObject& object);

// Every object of the loaded scene (then of the kept objects), one a line, indented by depth,
// with its active state and its text.
void WriteTree(engine::Engine& engine, std::ostream& out);

} // namespace sim
