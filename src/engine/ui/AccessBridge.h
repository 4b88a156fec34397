#pragma once

// What a front end needs to stand in for the screen: the widgets a finger could press now (kept
// fresh a few times a second), a press of one of them as the runner's `press` makes it, the stage's
// "Throw" and "Swipe" touches, named shortcuts (the desktop's menu key) and the sentences to speak.
// The page mirrors all this as real page elements; the desktop maps keys onto it.

#include "engine/ui/Pressables.h"
#include "engine/ui/StageGestures.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;

// Named shortcuts: the objects (paths from a scene root) a shortcut presses, the first of them that
// can be pressed now.
struct PressShortcuts : EngineState {
    std::map<std::string, std::vector<std::string>, std::less<>> byName;
};

// What the stage's two stand-in touches are called where a front end shows them.
struct StageControlLabels : EngineState {
    std::string throwLabel = "Throw";
    std::string swipeLabel = "Swipe";
};

class AccessBridge {
public:
    // Frames between two walks of the canvases (six a second at sixty frames).
    static constexpr int kFramesPerWalk = 10;

    // `listPressables` false: a front end that only presses shortcuts (the desktop's keys) skips
    // the walks.
    explicit AccessBridge(Engine& engine, bool listPressables = true)
        : engine_(engine), listPressables_(listPressables) {}

    // Before each Engine::Step: the next touch of a Throw or Swipe under way.
    void BeforeStep();
    // After each Engine::Step: lifts a press made before it, and walks the canvases when due.
    void AfterStep();

    // Presses the widget an entry of pressables() stands for, as a finger on it alone: down now, up
    // after the next frame (a row out of its list's view is scrolled in first). False (and nothing
    // pressed) when it cannot be pressed now.
    bool Press(int id);
    // The keyboard's focus is on entry `id`: a row of a scrolling list out of view is scrolled in.
    void Show(int id);
    // Presses the first object of the shortcut that is shown on top, if it can be pressed now.
    bool PressShortcut(std::string_view name);
    void Throw() { gestures_.Throw(); }
    void Swipe() { gestures_.Swipe(); }

    const std::vector<Pressable>& pressables() const { return list_.current(); }
    // Whether the list changed since the last call (labels, ids, or places by a whole pixel).
    bool TakeListChanged();
    std::vector<std::string> TakeAnnouncements();

private:
    bool PressObject(GameObject& object);
    void Walk();

    Engine& engine_;
    bool listPressables_;
    PressableList list_;
    StageGestures gestures_;
    WeakRef<GameObject> pressed_;
    bool pressPending_ = false;
    bool changed_ = false;
    int framesToWalk_ = 0;
};

} // namespace engine
