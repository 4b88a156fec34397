#pragma once

#include "engine/Math.h"
#include "engine/Shader.h"
#include "engine/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a surface is drawn: a shader and its named properties. Held by shared pointer; objects that
// share one material change together (MeshRenderer::material() gives an object its own copy).
class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<const Shader> shader) { shader_ = std::move(shader); }

    // The main colour ("_Color"), white unless set.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color color) { SetColor("_Color", color); }
    // The main texture ("_MainTex"), null unless set.
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;

    // Named properties; reading one that was never set gives 0 (or an empty array, or clear colour).
    // Integers and floats read each other, the way shaders see them.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value);
    int GetInt(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetColorArray(std::string_view property, std::vector<Color> values);
    std::vector<Color> GetColorArray(std::string_view property) const;
    void SetFloatArray(std::string_view property, std::vector<float> values);
    std::vector<float> GetFloatArray(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    template <class T> using Table = std::map<std::string, T, std::less<>>;

    std::shared_ptr<const Shader> shader_;
    std::shared_ptr<Texture> mainTexture_;
    Table<std::shared_ptr<Texture>> textures_;
    Table<float> floats_;
    Table<int> ints_;
    Table<Color> colors_;
    Table<std::vector<Color>> colorArrays_;
    Table<std::vector<float>> floatArrays_;
};

} // namespace engine
