/*
 * Builds the profile list anew on each call; a lookup by exact name moves its match out.
 */
#include "Profile.h"

namespace sim {

std::vector<Profile> AllProfiles() {
    return {ActiveProfile(), CasualProfile(), IdleProfile()};
}

std::optional<Profile> ProfileNamed(std::string_view name) {
    for (Profile& profile : AllProfiles()) {
        if (profile.name == name) {
            return std::move(profile);
        }
    }
    return std::nullopt;
}

} // namespace sim
