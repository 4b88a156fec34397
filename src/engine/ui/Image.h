#pragma once

#include "engine/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

// A float that stays within 0..1 whatever is written to it.
class UnitFloat {
public:
    constexpr UnitFloat(float value = 0) : value_(value < 0 ? 0 : (value > 1 ? 1 : value)) {}
    constexpr operator float() const { return value_; }

private:
    float value_;
};

// A picture (or, without a sprite, a plain coloured rectangle) on a canvas.
class Image : public Graphic {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Image;
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Texture> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: 0 left/bottom/bottom for horizontal/vertical/radial, then clockwise.
    int fillOrigin = 0;
    // The shown share of a filled image.
    UnitFloat fillAmount = 1;
    // Rounded corners, in pixels.
    float cornerRadius = 0;
    bool preserveAspect = false;

    std::string_view TypeName() const override { return "Image"; }
};

} // namespace engine
