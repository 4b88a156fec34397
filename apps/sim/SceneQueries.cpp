#include "SceneQueries.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <ostream>

namespace sim {

engine::GameObject* FindObject(engine::Engine& engine, std::string_view path) {
    if (engine::Scene* scene = engine.activeScene()) {
        if (engine::GameObject* object = scene->FindByPath(path)) {
            return object;
        }
    }
    return engine.persistentScene().FindByPath(path);
}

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
    if (!button->interactable) {
        return PressOutcome::NotInteractable;
    }
    return button->Press() ? PressOutcome::Pressed : PressOutcome::NotInteractable;
}

std::string_view ActiveText(const engine::GameObject& object) {
    if (object.activeInHierarchy()) {
        return "active";
    }
    return object.activeSelf() ? "inactive (a parent is inactive)" : "inactive";
}

namespace {

void WriteObject(const engine::GameObject& object, int depth, std::ostream& out) {
    if (object.IsDestroyed()) {
        return;
    }
    out << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << object.name() << " ["
        << ActiveText(object) << "]";
    if (std::optional<std::string> text = TextOf(object)) {
        out << " text \"";
        for (char c : *text) {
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
