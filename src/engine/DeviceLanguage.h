#pragma once

#include <optional>
#include <string>

namespace engine {

// The language the device's user reads, as the device writes it ("de_DE.UTF-8", "fr-FR", ""):
// the platform's answer, or the one a runner or a test set in its place.
class DeviceLanguage {
public:
    static std::string Code();
    // Answers `code` from now on; nullopt goes back to the platform's answer.
    static void Set(std::optional<std::string> code);
};

} // namespace engine
