#pragma once

#include "engine/Component.h"

// One clothes upgrade row of the upgrade panel. The game manager re-runs a row's first-frame
// set-up to make it re-read its keys and redraw.
class UpgradeManger : public engine::Component {
public:
    void Start() override;
    std::string_view TypeName() const override { return "UpgradeManger"; }
};
