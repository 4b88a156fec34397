#include "engine/Names.h"

#include <map>

namespace engine {

int NameId(std::string_view name) {
    // Everything runs on the main thread; the table only grows, with the names the scene uses.
    static std::map<std::string, int, std::less<>> ids;
    auto found = ids.find(name);
    if (found == ids.end()) {
        found = ids.emplace(std::string(name), static_cast<int>(ids.size())).first;
    }
    return found->second;
}

} // namespace engine
