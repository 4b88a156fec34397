/*
 * Keeps one shared Shader per name in a map built with the built-in names on first use. Find only
 * looks up, while Register adds a missing name, so a name must be registered before Find can
 * return it.
 */
#include "engine/Shader.h"

#include <map>

namespace engine {

namespace {

using Registry = std::map<std::string, std::shared_ptr<const Shader>, std::less<>>;

Registry& Shaders() {
    static Registry registry = [] {
        Registry r;
        for (const char* name : {"Orsen/Sprites/LinearAlphaGradient", "Orsen/Sprites/LinearGradient",
                                 "Orsen/Sprites/RadialAlphaGradient", "Standard", "Skybox/Procedural"}) {
            r.emplace(name, std::make_shared<const Shader>(name));
        }
        return r;
    }();
    return registry;
}

} // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    const Registry& r = Shaders();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::shared_ptr<const Shader> Shader::Register(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    Registry& r = Shaders();
    auto it = r.find(name);
    // Returning the existing entry keeps one object per name, so pointers handed out earlier still
    // match.
    if (it != r.end()) {
        return it->second;
    }
    return r.emplace(std::string(name), std::make_shared<const Shader>(std::string(name))).first->second;
}

} // namespace engine
