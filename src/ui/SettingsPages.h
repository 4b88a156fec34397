#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
} // namespace engine

// Which list the settings panel shows: its own rows ("List"), or one of the pages a row opens in
// their place (each with its way back). A list shown again begins at its first row, and the panel
// opens on its own rows.
class SettingsPages : public engine::Component {
public:
    struct Shown {
        engine::GameObject* root = nullptr;
        engine::ScrollRect* scroll = nullptr;
    };
    Shown Main;
    std::vector<Shown> Pages;

    void Show(engine::GameObject& page);
    void ShowMain();
    // The page shown, or null for the panel's own rows.
    engine::GameObject* shownPage() const;

    std::string_view TypeName() const override { return "SettingsPages"; }

private:
    void ShowOnly(const engine::GameObject* shown);
};
