#pragma once

// Restore points kept in memory: tests, and the headless runner without a save file.

#include "save/RestorePointShelf.h"

#include <map>

namespace save {

class MemoryRestorePointShelf : public RestorePointShelf {
public:
    std::string Describe() const override { return "memory"; }
    std::vector<std::string> Names() const override;
    std::optional<std::string> Read(std::string_view name, std::string& error) const override;
    bool Write(std::string_view name, std::string_view text, std::string& error) override;
    void Remove(std::string_view name) override;

    // For tests that damage what is kept.
    std::map<std::string, std::string, std::less<>>& Texts() { return texts; }

private:
    std::map<std::string, std::string, std::less<>> texts;
};

} // namespace save
