#pragma once

#include "engine/Component.h"

// One property row of the influence panel.
class InfluenceManager : public engine::Component {
public:
    void Refresh(bool firstStart);
    std::string_view TypeName() const override { return "InfluenceManager"; }
};
