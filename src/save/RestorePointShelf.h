#pragma once

// Where restore points are kept: a folder beside the save on the desktop, entries of the page's
// local storage in the browser, memory in tests. Each restore point is one named text, replaced
// as a whole.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace save {

class RestorePointShelf {
public:
    virtual ~RestorePointShelf() = default;
    // A name for messages, e.g. the folder.
    virtual std::string Describe() const = 0;
    // The names of the texts kept, in no particular order.
    virtual std::vector<std::string> Names() const = 0;
    // The text kept under `name`, or nothing and why.
    virtual std::optional<std::string> Read(std::string_view name, std::string& error) const = 0;
    // Replaces the text under `name` as one step (all or nothing); false and why on failure.
    virtual bool Write(std::string_view name, std::string_view text, std::string& error) = 0;
    virtual void Remove(std::string_view name) = 0;
};

} // namespace save
