#pragma once

#include "engine/Material.h"

#include <memory>

namespace engine {

// Scene-wide drawing settings of the running engine; a scene load starts them afresh.
class RenderSettings {
public:
    // The sky material, null for none.
    static std::shared_ptr<Material> skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
};

} // namespace engine
