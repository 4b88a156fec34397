#pragma once

// The managers of the scene "Game", created first so that every part of the scene can wire its
// widgets and settings into them.

#include <array>

namespace engine {
class GameObject;
}

class BonusManager;
class Clicker;
class GameManager;
class LevelManager;
class TutoManager;
class UIManager;

namespace scenes {

struct SceneRefs {
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    BonusManager* bonus = nullptr;
    TutoManager* tuto = nullptr;
    LevelManager* level = nullptr;
    Clicker* clicker = nullptr;
    // The row list of each menu tab ("Content" in its scroll view), in the order of the controller's
    // Scroll list: the menu's builder makes them, the builders of the rows fill them.
    std::array<engine::GameObject*, 4> tabLists{};
};

} // namespace scenes
