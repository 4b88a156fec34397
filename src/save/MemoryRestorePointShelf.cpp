#include "save/MemoryRestorePointShelf.h"

namespace save {

std::vector<std::string> MemoryRestorePointShelf::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : texts) {
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> MemoryRestorePointShelf::Read(std::string_view name, std::string& error) const {
    const auto it = texts.find(name);
    if (it == texts.end()) {
        error = "no restore point \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    return it->second;
}

bool MemoryRestorePointShelf::Write(std::string_view name, std::string_view text, std::string&) {
    texts[std::string(name)] = std::string(text);
    return true;
}

void MemoryRestorePointShelf::Remove(std::string_view name) {
    if (const auto it = texts.find(name); it != texts.end()) {
        texts.erase(it);
    }
}

} // namespace save
