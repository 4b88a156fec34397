#pragma once

#include <string>
#include <string_view>

namespace engine {

// Names as small numbers: a name gives the same number for the whole run (and different names
// different numbers), so that code reading a name every frame (the drawer, for one) compares
// numbers instead of strings.
int NameId(std::string_view name);

// A name that carries its number: assigned and compared like a string, its number worked out once
// when it is set.
class Name {
public:
    Name() = default;
    Name(std::string text) : text_(std::move(text)), id_(NameId(text_)) {}
    Name(const char* text) : Name(std::string(text)) {}
    Name& operator=(std::string text) {
        text_ = std::move(text);
        id_ = NameId(text_);
        return *this;
    }
    Name& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    int id() const { return id_; }
    bool empty() const { return text_.empty(); }
    bool operator==(const Name& other) const { return id_ == other.id_; }
    bool operator==(std::string_view other) const { return text_ == other; }
    bool operator==(const char* other) const { return text_ == other; }

private:
    std::string text_;
    int id_ = NameId("");
};

} // namespace engine
