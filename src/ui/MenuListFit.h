#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <array>
#include <vector>

// Fits the menu panel's tab lists to the window. A window taller than the reference shape has room
// under the stage: the panel's dock rises into it (as the panel comes up, so a closed panel stays
// out of sight), no higher than keeps the tallest tab's top under the half of the screen where a
// tap closes the menu. Each list is then cut to the whole rows that fit above the menu buttons, so
// that a tab at rest never shows a row cut in half. The panel's own rest heights are untouched:
// what rises is the dock it hangs from.
class MenuListFit : public engine::Component {
public:
    // The dock's height over the window's bottom edge on the reference shape.
    float dockHeight = 0;
    // How far under its rest height (its anchored y) a panel settles, and the panel's top edge at
    // that rest over the dock.
    float settle = 0;
    // From the panel's top down to the list, and the menu buttons' top over the window's bottom.
    float listTop = 0;
    float listBottom = 0;
    // The panel's anchored y when closed, and each tab's rest height.
    float closedHeight = 0;
    std::array<float, 4> restHeights{};
    // The panel, whose anchored y says how far it has come up, and each tab's list (a viewport
    // whose child 0 is the content laid out from its top).
    engine::GameObject* panel = nullptr;
    std::array<engine::GameObject*, 4> lists{};
    // Widgets that stand just above the panel (the home view's converter button): they rise with
    // the dock, so that the raised panel never covers them.
    void AddRider(engine::GameObject& widget);

    void Start() override;
    void LateUpdate() override;

    // The height a tall window adds under each list, in reference pixels.
    float Raise() const;
    // The height of the whole rows of `content` (its layout's top inset, its active children and
    // the spacing between them) that fit in `room`; `room` itself when not even one row fits.
    static float WholeRows(const engine::GameObject& content, float room);

    std::string_view TypeName() const override { return "MenuListFit"; }

private:
    struct Rider {
        engine::GameObject* widget;
        float y; // its anchored y on the reference shape
    };
    void Fit();

    std::vector<Rider> riders_;
};
