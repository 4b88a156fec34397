#pragma once

// The managers of the scene "Game", created first so that every part of the scene can wire its
// widgets and settings into them.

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
};

} // namespace scenes
