/*
 * Holds a material's shader and its named properties, with one map for each kind of value. Setters
 * go through Put and getters through Look, and a getter for an unset name returns a neutral value
 * instead of failing. "_MainTex" is kept apart in its own member, so each method that deals with
 * textures tests for that name first. Floats and ints share their names: setting one removes the
 * other.
 */
#include "engine/Material.h"

namespace engine {

namespace {

// Searches by string_view first, so a std::string is built only for a new key.
template <class Map, class T> void Put(Map& map, std::string_view key, T value) {
    auto it = map.find(key);
    if (it == map.end()) {
        map.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

// Null means the key is absent. The pointer leads into the map, so callers copy the value out at
// once.
template <class Map> const typename Map::mapped_type* Look(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    // Tests the member because the parameter has been moved from by now.
    if (shader_) {
        name = shader_->name();
    }
    // A new material is white; without this entry GetColor would return Color::Clear() for
    // "_Color".
    colors_.emplace("_Color", Color::White());
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture_ = std::move(texture);
    } else {
        Put(textures_, property, std::move(texture));
    }
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") {
        return mainTexture_;
    }
    const auto* t = Look(textures_, property);
    return t ? *t : nullptr;
}

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
    // Without this an older int would linger beside the new float, and GetInt, which looks at ints
    // first, would return it.
    ints_.erase(std::string(property));
}

float Material::GetFloat(std::string_view property) const {
    if (const float* f = Look(floats_, property)) {
        return *f;
    }
    // A number set as an int is still readable as a float: SetInt 3 gives 3.0.
    const int* i = Look(ints_, property);
    return i ? static_cast<float>(*i) : 0.0f;
}

void Material::SetInt(std::string_view property, int value) {
    Put(ints_, property, value);
    floats_.erase(std::string(property));
}

int Material::GetInt(std::string_view property) const {
    if (const int* i = Look(ints_, property)) {
        return *i;
    }
    const float* f = Look(floats_, property);
    // The cast drops the fraction, so 3.9 reads as 3 and -3.9 as -3.
    return f ? static_cast<int>(*f) : 0;
}

void Material::SetColor(std::string_view property, Color value) {
    Put(colors_, property, value);
}

Color Material::GetColor(std::string_view property) const {
    const Color* c = Look(colors_, property);
    return c ? *c : Color::Clear();
}

void Material::SetColorArray(std::string_view property, std::vector<Color> values) {
    Put(colorArrays_, property, std::move(values));
}

std::vector<Color> Material::GetColorArray(std::string_view property) const {
    const auto* v = Look(colorArrays_, property);
    // Returns a copy; an unset name and an empty array look the same to the caller.
    return v ? *v : std::vector<Color>{};
}

void Material::SetFloatArray(std::string_view property, std::vector<float> values) {
    Put(floatArrays_, property, std::move(values));
}

std::vector<float> Material::GetFloatArray(std::string_view property) const {
    const auto* v = Look(floatArrays_, property);
    return v ? *v : std::vector<float>{};
}

bool Material::HasProperty(std::string_view property) const {
    // "_MainTex" counts only while its texture isn't null; in the maps the entry alone counts,
    // whatever its value. "_Color" is present from construction.
    return (property == "_MainTex" && mainTexture_) || Look(textures_, property) || Look(floats_, property) ||
           Look(ints_, property) || Look(colors_, property) || Look(colorArrays_, property) ||
           Look(floatArrays_, property);
}

} // namespace engine
