#pragma once

// What a finger could press on the screen now, listed for front ends that stand in for the screen:
// the page's layer of real buttons (screen readers, Tab and Enter) and the desktop's keys. Each
// entry is a widget with a button (or a pointer handler that is not a drag surface) that is active,
// interactable and on top where it lies, with a label a person can read.

#include "engine/Engine.h"
#include "engine/WeakRef.h"
#include "engine/ui/Graphic.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Labels for widgets whose text does not say what they do (icons) or says only part of it (a
// price). Keyed by the object's name, or by its parent's and its own ("MenuButton/Upgrade"), which
// wins; "%text" in a label stands for the text the widget shows.
struct PressableLabels : EngineState {
    std::map<std::string, std::string, std::less<>> byName;
};

struct Pressable {
    int id = 0; // the same for one object for as long as it lives
    std::string label;
    // Where it is shown (reference pixels, origin bottom left). A row of a scrolling list out of the
    // list's view is placed at the view's nearest edge, and scrolled in when it is shown or pressed.
    ScreenRect rect;
    bool scrolledAway = false;
};

// The label a person reads for a widget: its entry in PressableLabels, else the first text shown on
// it or under it, else its name.
std::string LabelOf(const GameObject& object);

// Whether a touch at the widget's centre would reach it (nothing drawn above takes it first).
bool OnTopAtItsCentre(const GameObject& object);

class ScrollRect;
// The list that scrolls the widget (its nearest enabled ScrollRect above it), or null.
ScrollRect* ScrollingListOf(const GameObject& object);

class PressableList {
public:
    // Walks the running engine's canvases: the widgets a finger could press now, in reading order
    // (top to bottom, then left to right).
    const std::vector<Pressable>& Collect();
    const std::vector<Pressable>& current() const { return list_; }
    // The object an id stands for, while it lives; null otherwise.
    GameObject* Find(int id) const;

private:
    int IdOf(GameObject& object);

    std::vector<Pressable> list_;
    // The ids given out, to objects still alive (a few dozen: searched in order).
    struct Known {
        int id;
        WeakRef<GameObject> object;
    };
    std::vector<Known> known_;
    int nextId_ = 1;
};

} // namespace engine
