#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

// Game-screen widgets that make way for the estate while the menu controller shows the home view
// (the booster buttons, the cups, the piggy bank, the star zones): the home view hides the stage's
// world, and these would float over the estate. Each one this hid is shown again when the home
// view ends; one shown by someone else meanwhile is hidden again and comes back with the others.
// It watches the controller's isHome after the frame's handlers, so it acts on the same frame.
class HiddenOnHomeView : public engine::Component {
public:
    std::vector<engine::GameObject*> widgets;

    void LateUpdate() override;

    std::string_view TypeName() const override { return "HiddenOnHomeView"; }

private:
    std::vector<engine::GameObject*> hidden_;
    bool home_ = false;
};
