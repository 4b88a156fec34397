#pragma once

#include <string_view>

namespace engine {

// The subsystem a log line comes from ("prefs", "render", "economy"...). Each subsystem names its
// category once as a constant, so the name lives as long as the program and lines keep it uncopied.
// The category rides beside a line's text, never inside it: the texts stay the ones tests and
// players' reports quote.
class LogCategory {
public:
    constexpr explicit LogCategory(std::string_view name) : name_(name) {}
    constexpr std::string_view name() const { return name_; }
    friend constexpr bool operator==(LogCategory a, LogCategory b) { return a.name_ == b.name_; }

private:
    std::string_view name_;
};

// The engine's own subsystems.
namespace logs {
inline constexpr LogCategory Prefs{"prefs"};
inline constexpr LogCategory Sound{"sound"};
// Scenes, objects, components, animators and timed sequences.
inline constexpr LogCategory Scene{"scene"};
// What the device offers: links, HTTP, alerts, consent, notifications.
inline constexpr LogCategory Platform{"platform"};
// What is told to players who do not see the screen, and the stand-ins for touches they use.
inline constexpr LogCategory Access{"access"};
} // namespace logs

} // namespace engine
