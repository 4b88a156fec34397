#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A shader known by name. The registry holds the ones the renderer can draw: the sprite gradient
// shaders, "Standard" and "Skybox/Procedural" are there from the start.
class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // The registered shader of that name; null for an unknown or empty name (nothing is registered).
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Registers a shader (or returns the one already registered under that name).
    static std::shared_ptr<const Shader> Register(std::string_view name);

private:
    std::string name_;
};

} // namespace engine
