#pragma once

// A preference backend that keeps the saved text in memory: tests and the headless runner
// without a save file.

#include "engine/PreferenceStore.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class MemoryPreferenceBackend : public PreferenceBackend {
public:
    MemoryPreferenceBackend() = default;
    // Starts with `text` as if it had been saved before.
    explicit MemoryPreferenceBackend(std::string text) : stored(std::move(text)) {}

    std::string Describe() const override { return "memory"; }
    LoadResult Load() override;
    bool Save(std::string_view text, std::string& error) override;
    bool SetAside(std::string& where, std::string& error) override;

    // The last saved text, if any.
    const std::optional<std::string>& Stored() const { return stored; }
    // Texts that could not be read, oldest first.
    const std::vector<std::string>& KeptAside() const { return keptAside; }

private:
    std::optional<std::string> stored;
    std::vector<std::string> keptAside;
};

} // namespace engine
