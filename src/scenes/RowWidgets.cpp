/*
 * Provides the building blocks from which the row builders assemble their lists. Placed parts take
 * size and position from the layout section with the same name as the part, so the object name and
 * the data key must agree. The helpers add objects under the row in the order they are called and
 * return the piece the caller needs to keep. Once a list's children are in place, its content is
 * resized to fit them.
 */
#include "scenes/RowWidgets.h"

#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

using engine::Color;
using engine::GameObject;

// `name` is both the child's name and the key in the layout, so renaming a part means renaming its
// section too; a missing section throws.
GameObject& RowPart(GameObject& row, const char* name, const SceneData& layout) {
    return Widget(row, name, layout[name]["size"].Vec2(), layout[name]["position"].Vec2());
}

engine::Text& LeftText(GameObject& o, float size, Color colour, bool shadow) {
    engine::Text& text = AddText(o, size, colour, {}, shadow);
    text.alignment = engine::Text::Align::Left;
    return text;
}

GameObject& RowBack(GameObject& content, const std::string& name, const SceneData& layout, Color colour) {
    GameObject& row = Widget(content, name, layout["size"].Vec2());
    AddImage(row, colour, 30);
    return row;
}

GameObject& RowTile(GameObject& row, const SceneData& layout, Color tile, const std::string& sprite) {
    GameObject& o = RowPart(row, "Tile", layout);
    AddImage(o, tile, 26);
    AddImage(Stretched(o, "Item"), Color::White(), 0, engine::Texture::Named(sprite));
    return o;
}

engine::Text& RowTitle(GameObject& row, const SceneData& layout, Color colour) {
    return LeftText(RowPart(row, "Title", layout), layout["Title"]["fontSize"].Float(), colour, true);
}

engine::Text& RowDescription(GameObject& row, const SceneData& layout, Color colour) {
    engine::Text& text = LeftText(RowPart(row, "Description", layout),
                                  layout["Description"]["fontSize"].Float(), colour, false);
    // LeftText gives bold text, so the description turns it off afterwards.
    text.bold = false;
    return text;
}

engine::Image& RowBar(GameObject& row, const SceneData& layout, Color back, Color fill) {
    GameObject& bar = RowPart(row, "Bar", layout);
    // Half the bar's height as corner radius gives fully round ends; the fill uses the same radius
    // to match its back.
    const float round = layout["Bar"]["size"].Vec2().y / 2;
    AddImage(bar, back, round);
    engine::Image& image = AddImage(Stretched(bar, "BarrFill"), fill, round);
    image.type = engine::Image::Type::Filled;
    image.fillMethod = engine::Image::FillMethod::Horizontal;
    image.fillAmount = 0;
    return image;
}

void RowBurst(GameObject& row, const SceneData& layout, engine::Vector2 at, Color colour) {
    GameObject& fx = Widget(row, "UIFx", {10, 10}, at);
    GameObject& burst = fx.AddChild("Burst");
    burst.transform().MakeRect();
    // The burst must not go off when the row appears, so it waits for an explicit play.
    AddParticles(burst, layout["burst"], colour).playOnAwake = false;
}

void FitContent(GameObject& content) {
    float height = 0;
    float spacing = 0;
    if (auto* layout = content.GetComponent<engine::VerticalLayoutGroup>()) {
        // The top inset again under the last row, so the list ends as it begins.
        height = 2 * layout->paddingTop;
        spacing = layout->spacing;
    }
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        // Gaps count between children, not before the first. A top inset of 20, a spacing of 10
        // and children of 100 and 870 give 40 + 100 + 10 + 870 = 1020. Without a layout group the
        // heights are simply added; an empty list keeps just the two insets.
        height += content.child(i).transform().sizeDelta().y + (i > 0 ? spacing : 0);
    }
    content.transform().SetSizeDelta({content.transform().sizeDelta().x, height});
}

} // namespace scenes
