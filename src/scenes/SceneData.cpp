#include "scenes/SceneData.h"

#include "strings/Strings.h"

#include <cmath>

namespace scenes {

namespace {
// Keeps messages short: text over 40 characters is cut to 37 plus three dots, 40 in all.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
} // namespace

// Throws in every case and never returns; Color relies on this, as it has no return after its last
// call.
void SceneData::Fail(const std::string& what) const {
    throw SceneDataError(file_ + ": " + (path_.empty() ? "(top)" : path_) + ": " + what);
}

SceneData SceneData::operator[](const char* key) const {
    if (!value_->is_object()) {
        Fail("expected an object with \"" + std::string(key) + "\", got " + Describe(*value_));
    }
    auto it = value_->find(key);
    std::string path = path_.empty() ? key : path_ + "." + key;
    if (it == value_->end()) {
        // Thrown directly because Fail would name the parent's path, while the message should
        // point at the absent key, such as card.size.
        throw SceneDataError(file_ + ": " + path + ": missing");
    }
    return SceneData(*it, file_, path);
}

SceneData SceneData::operator[](std::size_t index) const {
    const nlohmann::json& a = Array();
    std::string path = path_ + "[" + std::to_string(index) + "]";
    if (index >= a.size()) {
        throw SceneDataError(file_ + ": " + path + ": missing (the list has " + std::to_string(a.size()) +
                             " entries)");
    }
    return SceneData(a[index], file_, path);
}

// A value that isn't an object answers false instead of failing. A key whose value is null still
// counts as present.
bool SceneData::Has(const char* key) const {
    return value_->is_object() && value_->contains(key);
}

const nlohmann::json& SceneData::Array() const {
    if (!value_->is_array()) {
        Fail("expected a list, got " + Describe(*value_));
    }
    return *value_;
}

std::size_t SceneData::size() const {
    return Array().size();
}

// Returns the object itself, so the check can be chained in front of a read.
const SceneData& SceneData::AtLeast(std::size_t count) const {
    if (size() < count) {
        Fail("expected at least " + std::to_string(count) + " entries, got " + std::to_string(size()));
    }
    return *this;
}

float SceneData::Number(const nlohmann::json& v, const std::string& where) const {
    if (!v.is_number()) {
        Fail(where + "expected a number, got " + Describe(v));
    }
    double d = v.get<double>();
    // The bound lies just under the largest float, so the cast below stays in range: 1e39 is a
    // valid double but is refused here. `where` names the part of a vector, such as "x: ".
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) {
        Fail(where + "the number " + Describe(v) + " is out of range");
    }
    return static_cast<float>(d);
}

float SceneData::Float() const {
    return Number(*value_, "");
}

int SceneData::Int() const {
    // A number written as 3.0 is refused too, since the parser stores it as floating point.
    if (!value_->is_number_integer()) {
        Fail("expected a whole number, got " + Describe(*value_));
    }
    // Read in a wider type so the limits can be tested before narrowing: 2147483648 fails here
    // instead of wrapping to a negative int.
    auto v = value_->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
        Fail("the number " + Describe(*value_) + " is out of range");
    }
    return static_cast<int>(v);
}

bool SceneData::Bool() const {
    if (!value_->is_boolean()) {
        Fail("expected true or false, got " + Describe(*value_));
    }
    return value_->get<bool>();
}

std::string SceneData::String() const {
    if (!value_->is_string()) {
        Fail("expected a text in quotes, got " + Describe(*value_));
    }
    return value_->get<std::string>();
}

std::string SceneData::Shown() const {
    const std::string key = String();
    const strings::StringTable* english = strings::Strings::TableOf(strings::Language::English);
    if (english && !english->Find(key)) {
        Fail("expected the key of a text of data/strings/en.json, got \"" + key + "\"");
    }
    return strings::Text(key);
}

engine::Color SceneData::Color() const {
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255, so the six-digit form is opaque.
            int bytes[4] = {0, 0, 0, 255};
            bool ok = true;
            // Each step reads the two digits after position i into byte i / 2. "#ff8800" runs with
            // i = 0, 2, 4 and gives 255, 136, 0; "#ff880080" adds i = 6 for an alpha of 128. A bad
            // digit clears `ok`, and the bytes are then dropped.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]);
                int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                ok = ok && hi >= 0 && lo >= 0;
                bytes[i / 2] = hi * 16 + lo;
            }
            if (ok) {
                return engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
            }
        }
    }
    Fail("expected a colour like \"#ff8800\" or \"#ff880080\", got " + Describe(*value_));
}

engine::Vector2 SceneData::Vec2() const {
    // The length must match exactly, so a three-part position isn't silently cut to two.
    if (!value_->is_array() || value_->size() != 2) {
        Fail("expected [x, y], got " + Describe(*value_));
    }
    return {Number((*value_)[0], "x: "), Number((*value_)[1], "y: ")};
}

engine::Vector3 SceneData::Vec3() const {
    if (!value_->is_array() || value_->size() != 3) {
        Fail("expected [x, y, z], got " + Describe(*value_));
    }
    return {Number((*value_)[0], "x: "), Number((*value_)[1], "y: "), Number((*value_)[2], "z: ")};
}

std::vector<std::string> SceneData::Strings() const {
    // An empty list gives an empty vector; one entry of the wrong type fails the whole read, with
    // its index in the path.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < size(); ++i) {
        out.push_back((*this)[i].String());
    }
    return out;
}

std::vector<engine::Color> SceneData::Colors() const {
    std::vector<engine::Color> out;
    for (std::size_t i = 0; i < size(); ++i) {
        out.push_back((*this)[i].Color());
    }
    return out;
}

} // namespace scenes
