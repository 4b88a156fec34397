#pragma once

// The page's layer of real elements over the canvas (index.html, window.tollivarAccess): a button
// for each widget a finger could press now, placed where the widget is drawn and named by its label,
// so that Tab, Enter and screen readers reach the game; the stage's Throw and Swipe controls; and a
// polite live region that speaks the game's announcements. The elements are only told of changes.

#include "engine/ui/AccessBridge.h"
#include "render/SceneRenderer.h"

#include <string>

namespace engine {
class Engine;
}

namespace render {

class PageAccessLayer {
public:
    // `canvasSelector` names the canvas the game draws on ("#canvas").
    PageAccessLayer(engine::Engine& engine, const char* canvasSelector);

    // Before each engine step.
    void BeforeStep() { bridge_.BeforeStep(); }
    // After each engine step: the list and the sentences to the page, given how the reference screen
    // sits in the canvas now.
    void AfterStep(const ScreenFit& fit);

    // The page's elements call these (by the exported functions in the shell).
    bool Press(int id) { return bridge_.Press(id); }
    void Show(int id) { bridge_.Show(id); }
    void Throw() { bridge_.Throw(); }
    void Swipe() { bridge_.Swipe(); }

private:
    std::string ListText(const ScreenFit& fit) const;

    engine::Engine& engine_;
    engine::AccessBridge bridge_;
    const char* canvas_;
    std::string sent_; // the list the page has
    // The controls' names as index.html writes them, until the game's data names them otherwise.
    std::string throwSent_ = "Throw", swipeSent_ = "Swipe";
    ScreenFit lastFit_{0}; // scale 0: never sent
};

} // namespace render
