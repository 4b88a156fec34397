#include "engine/ui/AccessBridge.h"

#include "engine/Announcements.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/DirectPress.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace engine {

namespace {

bool SamePlace(const ScreenRect& a, const ScreenRect& b) {
    auto same = [](float x, float y) { return std::lround(x) == std::lround(y); };
    return same(a.min.x, b.min.x) && same(a.min.y, b.min.y) && same(a.max.x, b.max.x) &&
           same(a.max.y, b.max.y);
}

bool SameList(const std::vector<Pressable>& a, const std::vector<Pressable>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].label != b[i].label || !SamePlace(a[i].rect, b[i].rect)) {
            return false;
        }
    }
    return true;
}

GameObject* FindByPath(Engine& engine, std::string_view path) {
    if (Scene* scene = engine.activeScene()) {
        if (GameObject* found = scene->FindByPath(path)) {
            return found;
        }
    }
    return engine.persistentScene().FindByPath(path);
}

} // namespace

void AccessBridge::BeforeStep() {
    gestures_.FeedNext(engine_.input());
}

void AccessBridge::AfterStep() {
    if (pressPending_) {
        pressPending_ = false;
        if (GameObject* still = pressed_.Get()) {
            PointerUpOn(*still);
        }
        // What the press opened or closed is listed on the next frame already.
        framesToWalk_ = 0;
        return;
    }
    if (listPressables_ && --framesToWalk_ <= 0) {
        Walk();
    }
}

void AccessBridge::Walk() {
    framesToWalk_ = kFramesPerWalk;
    const std::vector<Pressable> before = list_.current();
    if (!SameList(before, list_.Collect())) {
        changed_ = true;
    }
}

bool AccessBridge::PressObject(GameObject& object) {
    if (pressPending_ || CheckDirectPress(object) != DirectPressCheck::Pressable) {
        return false;
    }
    pressed_ = WeakRef<GameObject>(&object);
    pressPending_ = true;
    PointerDownOn(object);
    return true;
}

void AccessBridge::Show(int id) {
    GameObject* object = list_.Find(id);
    ScrollRect* list = object ? ScrollingListOf(*object) : nullptr;
    if (list) {
        list->ScrollToShow(object->transform());
        framesToWalk_ = 0; // its place is told on the next frame
    }
}

bool AccessBridge::Press(int id) {
    Show(id);
    GameObject* object = list_.Find(id);
    // Only what is on top now: a widget covered since the last walk is not pressed through the cover.
    if (!object || !OnTopAtItsCentre(*object)) {
        return false;
    }
    return PressObject(*object);
}

bool AccessBridge::PressShortcut(std::string_view name) {
    const auto& shortcuts = engine_.State<PressShortcuts>().byName;
    auto it = shortcuts.find(name);
    if (it == shortcuts.end()) {
        return false;
    }
    // The first one shown is the one: a close button the tutorial holds disabled is not passed by
    // for the button under it.
    for (const std::string& path : it->second) {
        GameObject* object = FindByPath(engine_, path);
        if (object && object->activeInHierarchy() && OnTopAtItsCentre(*object)) {
            const bool pressed = PressObject(*object);
            Log::Info(logs::Access,
                      "Shortcut " + std::string(name) + ": " + (pressed ? "pressed " : "held ") + path);
            return pressed;
        }
    }
    Log::Info(logs::Access, "Shortcut " + std::string(name) + ": nothing shown to press");
    return false;
}

bool AccessBridge::TakeListChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

std::vector<std::string> AccessBridge::TakeAnnouncements() {
    return engine::TakeAnnouncements(engine_);
}

} // namespace engine
