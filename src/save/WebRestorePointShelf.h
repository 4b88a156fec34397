#pragma once

// The page's restore points: entries "tollivar.save.point.<name>" of the browser's local storage,
// within a budget of their own so they never crowd out the save: past the budget, or when the
// storage is full, the oldest points go first. The save's backend calls DropOldest when it has no
// room itself, so the save always wins over the points.

#include "save/RestorePointShelf.h"

namespace save {

#ifdef __EMSCRIPTEN__

class WebRestorePointShelf : public RestorePointShelf {
public:
    static constexpr const char* kPrefix = "tollivar.save.point.";
    // About 70 points of a few kilobytes; the storage holds some 5 million characters.
    static constexpr std::size_t kBudgetCharacters = 256u << 10;

    std::string Describe() const override { return "localStorage items \"" + std::string(kPrefix) + "*\""; }
    std::vector<std::string> Names() const override;
    std::optional<std::string> Read(std::string_view name, std::string& error) const override;
    bool Write(std::string_view name, std::string_view text, std::string& error) override;
    void Remove(std::string_view name) override;

    // Removes the oldest restore point; false when there is none left.
    static bool DropOldest(std::string_view except = {});

private:
    static std::size_t StoredCharacters(std::string_view except);
};

#endif

} // namespace save
