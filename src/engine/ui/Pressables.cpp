#include "engine/ui/Pressables.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonStandIn.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DirectPress.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <tuple>

namespace engine {

namespace {

// Entries whose tops lie this close (reference pixels) read as one line, left to right.
constexpr float kLineHeight = 48;

bool IsPressSurface(const GameObject& object) {
    if (object.GetComponent<Button>()) {
        return true;
    }
    // A list that scrolls takes pointers too, but there is nothing to press on it.
    for (const auto& c : object.components()) {
        if (dynamic_cast<PointerHandler*>(c.get()) && !dynamic_cast<DragHandler*>(c.get())) {
            return true;
        }
    }
    return false;
}

const Text* FirstShownText(const GameObject& object) {
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (const auto* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
        return text;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (const Text* found = FirstShownText(object.child(i))) {
            return found;
        }
    }
    return nullptr;
}

// Line breaks and runs of spaces read as one space.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (space) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

const std::string* TableLabel(const GameObject& object) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    const auto& table = engine->State<PressableLabels>().byName;
    if (const GameObject* parent = object.parent()) {
        if (auto it = table.find(parent->name() + "/" + object.name()); it != table.end()) {
            return &it->second;
        }
    }
    auto it = table.find(object.name());
    return it != table.end() ? &it->second : nullptr;
}

bool Overlaps(const ScreenRect& r, Vector2 low, Vector2 high) {
    return r.max.x > low.x && r.min.x < high.x && r.max.y > low.y && r.min.y < high.y;
}

// A stand-in takes presses only while the button it stands for does.
bool StandInTakesPresses(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (const auto* standIn = dynamic_cast<const ButtonStandIn*>(c.get());
            standIn && c->IsActiveAndEnabled()) {
            const Button* target = standIn->standsFor();
            return target && target->IsActiveAndEnabled() && target->interactable;
        }
    }
    return true;
}

void CollectIn(GameObject& object, std::vector<GameObject*>& found) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) {
        return;
    }
    if (object.transform().IsRect() && IsPressSurface(object) &&
        CheckDirectPress(object) == DirectPressCheck::Pressable && StandInTakesPresses(object)) {
        found.push_back(&object);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        CollectIn(object.child(i), found);
    }
}

std::string ShownTextOf(const GameObject* object) {
    const Text* text = object ? FirstShownText(*object) : nullptr;
    return text ? OneLine(text->text) : std::string();
}

bool IsNameChar(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The first object named `name` under `root`, depth first.
const GameObject* FindUnder(const GameObject& root, std::string_view name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const GameObject& child = root.child(i);
        if (child.name() == name) {
            return &child;
        }
        if (const GameObject* found = FindUnder(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// "%text" is what the widget shows; "%Name" what the first object of that name beside it (under
// its parent) shows: a row's title beside its buy button. A name may stand in braces, "%{Name}".
std::string FillLabel(const std::string& label, const GameObject& object) {
    std::string out;
    for (std::size_t at = 0; at < label.size();) {
        const bool braced = label[at] == '%' && at + 1 < label.size() && label[at + 1] == '{';
        const std::size_t nameStart = at + (braced ? 2 : 1);
        std::size_t end = nameStart;
        while (label[at] == '%' && end < label.size() && IsNameChar(label[end])) {
            ++end;
        }
        const bool closed = !braced || (end < label.size() && label[end] == '}');
        if (label[at] != '%' || end == nameStart || !closed) {
            out += label[at++];
            continue;
        }
        const std::string name = label.substr(nameStart, end - nameStart);
        const GameObject* parent = object.parent();
        out +=
            name == "text" ? ShownTextOf(&object) : ShownTextOf(parent ? FindUnder(*parent, name) : nullptr);
        at = end + (braced ? 1 : 0);
    }
    return OneLine(out);
}

} // namespace

std::string LabelOf(const GameObject& object) {
    if (const std::string* label = TableLabel(object)) {
        return FillLabel(*label, object);
    }
    const std::string shown = ShownTextOf(&object);
    return shown.empty() ? object.name() : shown;
}

namespace {

// A touch at `at` reaches the object or something under it.
bool TouchReaches(const GameObject& object, Vector2 at) {
    for (GameObject* hit = EventSystem::HitTest(at); hit; hit = hit->parent()) {
        if (hit == &object) {
            return true;
        }
    }
    return false;
}

Vector2 CentreOf(const ScreenRect& r) {
    return (r.min + r.max) * 0.5f;
}

// A row of a scrolling list whose centre lies out of the list's view, while the list itself is on
// top: where it is placed, at the view's nearest edge. Nothing for a widget in view or not in a list.
std::optional<ScreenRect> PlaceScrolledAway(const GameObject& object, const ScreenRect& rect) {
    const ScrollRect* list = ScrollingListOf(object);
    if (!list || !list->transform().IsRect()) {
        return std::nullopt;
    }
    const ScreenRect view = ScreenRectOf(list->transform());
    if (view.Contains(CentreOf(rect)) || !TouchReaches(list->gameObject(), CentreOf(view))) {
        return std::nullopt;
    }
    const Vector2 size = rect.max - rect.min;
    auto clamp = [](float low, float length, float viewLow, float viewHigh) {
        const float shown = std::min(length, viewHigh - viewLow);
        return std::clamp(low, viewLow, viewHigh - shown);
    };
    const Vector2 min{clamp(rect.min.x, size.x, view.min.x, view.max.x),
                      clamp(rect.min.y, size.y, view.min.y, view.max.y)};
    return ScreenRect{min,
                      {min.x + std::min(size.x, view.max.x - view.min.x),
                       min.y + std::min(size.y, view.max.y - view.min.y)}};
}

// Reading order: top to bottom by where each is placed (lines of kLineHeight).
struct Placed {
    Pressable entry;
    ScreenRect real;
};

// Within a line, what is in view comes first, left to right; then rows placed at a list's edge, in
// the list's order.
bool ReadsBefore(const Placed& a, const Placed& b) {
    auto key = [](const Placed& p) {
        const bool away = p.entry.scrolledAway;
        return std::make_tuple(std::floor(-p.entry.rect.max.y / kLineHeight), away,
                               away ? -p.real.max.y : 0.0f, p.entry.rect.min.x, p.entry.id);
    };
    return key(a) < key(b);
}

} // namespace

bool OnTopAtItsCentre(const GameObject& object) {
    return object.transform().IsRect() && TouchReaches(object, CentreOf(ScreenRectOf(object.transform())));
}

ScrollRect* ScrollingListOf(const GameObject& object) {
    for (const GameObject* up = object.parent(); up; up = up->parent()) {
        if (auto* list = up->GetComponent<ScrollRect>();
            list && list->IsActiveAndEnabled() && list->content) {
            return list;
        }
    }
    return nullptr;
}

const std::vector<Pressable>& PressableList::Collect() {
    std::vector<GameObject*> found;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        CollectIn(canvas->gameObject(), found);
    }
    const Vector2 low = Screen::visibleMin(), high = Screen::visibleMax();
    std::vector<Placed> placed;
    for (GameObject* object : found) {
        const ScreenRect rect = ScreenRectOf(object->transform());
        if (Overlaps(rect, low, high) && OnTopAtItsCentre(*object)) {
            placed.push_back({{IdOf(*object), LabelOf(*object), rect}, rect});
        } else if (const std::optional<ScreenRect> at = PlaceScrolledAway(*object, rect)) {
            placed.push_back({{IdOf(*object), LabelOf(*object), *at, true}, rect});
        }
    }
    std::sort(placed.begin(), placed.end(), ReadsBefore);
    list_.clear();
    for (Placed& p : placed) {
        list_.push_back(std::move(p.entry));
    }
    // Objects gone since the last walk give their ids up.
    std::erase_if(known_, [](const Known& k) { return !k.object.Alive(); });
    return list_;
}

GameObject* PressableList::Find(int id) const {
    for (const Known& k : known_) {
        if (k.id == id) {
            return k.object.Get();
        }
    }
    return nullptr;
}

int PressableList::IdOf(GameObject& object) {
    for (const Known& k : known_) {
        if (k.object.Get() == &object) {
            return k.id;
        }
    }
    known_.push_back({nextId_, WeakRef<GameObject>(&object)});
    return nextId_++;
}

} // namespace engine
