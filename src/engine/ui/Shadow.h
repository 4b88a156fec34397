#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Draws the graphic on its object once more, offset and in one colour, behind it.
class Shadow : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Shadow;
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};

    std::string_view TypeName() const override { return "Shadow"; }
};

// Draws the graphic's outline: the shadow in the four diagonal directions.
class Outline : public Shadow {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Outline;
    std::string_view TypeName() const override { return "Outline"; }
};

} // namespace engine
