#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {

// The root of a UI tree. A root canvas covers the whole window: its rectangle is the screen's
// visible area (Screen::visibleMin to visibleMax), in reference pixels, so its world units are
// screen pixels and its centre is the reference screen's centre whatever the window's shape. On
// the reference shape that is 1080 x 1920; a taller window makes it taller, a wider one wider. So:
//  - a widget anchored to the top (or bottom, left, right) follows that edge of the window;
//  - a widget anchored to the centre stays where it is on the reference screen, with the world;
//  - stretched widgets (anchors 0 to 1) cover the whole window.
// The canvas is fitted when it is enabled and whenever the window's shape changes; one with
// matchScreen false keeps the rectangle it was given. Canvases draw in increasing sorting order;
// within one, later siblings and deeper children draw on top.
class Canvas : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Canvas;
    int sortingOrder = 0;
    bool matchScreen = true;

    // Fits every enabled root canvas to the screen's visible area (the screen calls it).
    static void FitRootCanvases();
    // Fits this one, if it is a root canvas that matches the screen.
    void FitToScreen();

    // The enabled canvases of the running engine that are not inside another canvas (a canvas
    // inside one draws with it), in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
    std::string_view TypeName() const override { return "Canvas"; }
};

} // namespace engine
