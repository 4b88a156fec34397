#pragma once

#include "engine/Names.h"

#include <memory>
#include <string>

namespace engine {

// A picture the renderer knows by name: the game's art is drawn in code, so a texture is only a
// name (with its number, for the drawer) and a size in pixels.
struct Texture {
    Name name;
    int width = 0;
    int height = 0;

    static std::shared_ptr<Texture> Named(std::string name, int width = 0, int height = 0) {
        return std::make_shared<Texture>(Texture{std::move(name), width, height});
    }
};

} // namespace engine
