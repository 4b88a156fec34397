#include "ui/MenuListFit.h"

#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

void MenuListFit::Start() {
    Fit();
}

void MenuListFit::AddRider(engine::GameObject& widget) {
    riders_.push_back({&widget, widget.transform().anchoredPosition().y});
}

void MenuListFit::LateUpdate() {
    Fit();
}

float MenuListFit::Raise() const {
    // The close rule's half line, over the window's bottom edge (the window shows the reference
    // screen centred, so a tall one reaches below it).
    const float half = static_cast<float>(engine::Screen::height() / 2) - engine::Screen::visibleMin().y;
    const float tallest = *std::max_element(restHeights.begin(), restHeights.end());
    return std::max(0.0f, half - (tallest - settle + dockHeight));
}

namespace {

// The rows from the top down, each with the gap above it: a group of rows laid out in one child
// (the properties' panel) counts row by row.
void StackRows(const engine::GameObject& holder, std::vector<engine::Vector2>& rows) {
    const auto* layout = holder.GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = layout ? layout->spacing : 0;
    bool first = true;
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        const engine::GameObject& row = holder.child(i);
        if (!row.activeSelf()) {
            continue;
        }
        const float gap = first ? layout ? layout->paddingTop : 0 : spacing;
        first = false;
        if (row.GetComponent<engine::VerticalLayoutGroup>() && row.childCount() > 0) {
            rows.push_back({gap, 0});
            StackRows(row, rows);
        } else {
            rows.push_back({gap, row.transform().sizeDelta().y});
        }
    }
}

} // namespace

float MenuListFit::WholeRows(const engine::GameObject& content, float room) {
    std::vector<engine::Vector2> rows; // x: the gap above, y: the row's height
    StackRows(content, rows);
    const auto* layout = content.GetComponent<engine::VerticalLayoutGroup>();
    float used = 0;
    int whole = 0;
    for (const engine::Vector2 row : rows) {
        if (used + row.x + row.y > room) {
            break;
        }
        used += row.x + row.y;
        whole += row.y > 0 ? 1 : 0;
    }
    // The list's header alone is no row to read.
    return whole >= 2 ? std::min(room, used + (layout ? layout->paddingTop : 0)) : room;
}

void MenuListFit::Fit() {
    const float raise = Raise();
    if (panel) {
        // Up with the panel: none while closed, all of it from the lowest rest height on.
        const float lowest = *std::min_element(restHeights.begin(), restHeights.end()) - settle;
        const float y = panel->transform().anchoredPosition().y;
        const float share = std::clamp((y - closedHeight) / (lowest - closedHeight), 0.0f, 1.0f);
        engine::Transform& dock = transform();
        const engine::Vector2 at{dock.anchoredPosition().x, dockHeight + raise * share};
        if (at.y != dock.anchoredPosition().y) {
            dock.SetAnchoredPosition(at);
        }
    }
    for (const Rider& rider : riders_) {
        engine::Transform& t = rider.widget->transform();
        if (t.anchoredPosition().y != rider.y + raise) {
            t.SetAnchoredPosition({t.anchoredPosition().x, rider.y + raise});
        }
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        engine::GameObject* list = lists[i];
        if (!list || list->childCount() == 0) {
            continue;
        }
        const float room = restHeights[i] - settle + dockHeight + raise - listTop - listBottom;
        const float height = WholeRows(list->child(0), room);
        engine::Transform& t = list->transform();
        if (t.sizeDelta().y != height) {
            t.SetSizeDelta({t.sizeDelta().x, height});
        }
    }
}
