#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A line (or, with wrap, a block) of text on a canvas, laid out inside its rectangle.
class Text : public Graphic {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Text;
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    std::string text;
    float fontSize = 40;
    Align alignment = Align::Center;
    VAlign verticalAlignment = VAlign::Middle;
    bool bold = false;
    bool wrap = false;
    // Shrinks the font, down to minFontSize, until the text fits its rectangle (a label that may
    // be longer than its button).
    bool bestFit = false;
    float minFontSize = 12;
    // With bestFit on a single line: only the rectangle's width limits the font, so that a text
    // drawn larger than its rectangle was made for may stand taller than it.
    bool fitWidthOnly = false;

    std::string_view TypeName() const override { return "Text"; }
};

} // namespace engine
