#include "scenes/BulkBuyWidgets.h"

#include "strings/Strings.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/RowWidgets.h"
#include "scenes/SceneWidgets.h"
#include "ui/BulkPriceLine.h"
#include "ui/BuyAmount.h"

#include <algorithm>
#include <array>

namespace scenes {

namespace {

struct Choice {
    const char* name;
    const char* label;
    BuyChoice choice;
};
constexpr std::array<Choice, 3> kChoices = {
    {{"Buy1", "upgrade.buy1", BuyChoice::One}, {"Buy10", "upgrade.buy10", BuyChoice::Ten}, {"BuyMax", "upgrade.buyMax", BuyChoice::Max}}};

// The header's words move into the room left of the switch, shrinking to fit it.
void MakeRoomForTheSwitch(engine::GameObject& header, engine::Vector2 switchSize) {
    engine::Transform& t = header.transform();
    t.SetSizeDelta({t.sizeDelta().x, std::max(t.sizeDelta().y, switchSize.y + 12)});
    auto* words = header.GetComponent<engine::Text>();
    if (!words) {
        return;
    }
    const float width = t.sizeDelta().x - switchSize.x - 16;
    engine::Text& moved =
        LeftText(Widget(header, "Words", {width, t.sizeDelta().y}, {-(t.sizeDelta().x - width) / 2, 0}),
                 words->fontSize, words->color, false);
    moved.text = words->text;
    moved.bold = words->bold;
    // The words' own sizes, the player's text size already in them.
    moved.fontSize = words->fontSize;
    moved.minFontSize = words->minFontSize;
    moved.fitWidthOnly = words->fitWidthOnly;
    moved.bestFit = true;
    words->text.clear();
}

} // namespace

void BuildBuyAmountSwitch(engine::GameObject& header, const SceneData& upgrades) {
    const SceneData s = upgrades["buyAmount"];
    const SceneData colors = upgrades["colors"];
    MakeRoomForTheSwitch(header, s["size"].Vec2());
    engine::GameObject& holder = Placed(header, "BuyAmount", s);
    holder.AddComponent<engine::ClaimsTouches>();
    AddImage(holder, colors["switchBack"].Color(), s["size"].Vec2().y / 2).raycastTarget = true;
    auto& amount = holder.AddComponent<BuyAmount>();
    amount.chosenColor = colors["switchChosen"].Color();
    amount.otherColor = colors["switchOther"].Color();
    const float width = s["size"].Vec2().x / static_cast<float>(kChoices.size());
    const float height = s["size"].Vec2().y;
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        const Choice& c = kChoices[i];
        const float x = (static_cast<float>(i) + 0.5f) * width - s["size"].Vec2().x / 2;
        engine::GameObject& o = Widget(holder, c.name, {width - 8, height - 8}, {x, 0});
        engine::Image& back = AddImage(o, amount.otherColor, (height - 8) / 2);
        back.raycastTarget = true;
        auto& button = o.AddComponent<engine::Button>();
        button.targetGraphic = &back;
        AddText(Stretched(o, "Label"), s["fontSize"].Float(), colors["title"].Color(), strings::Text(c.label), false);
        const BuyChoice choice = c.choice;
        BuyAmount* owner = &amount;
        button.onClick.AddListener([owner, choice] { owner->Choose(choice); });
        amount.backs[i] = &back;
    }
}

void BuildBulkLine(engine::GameObject& row, UpgradeManger& upgrade, const SceneData& layout,
                   const SceneData& colors) {
    engine::GameObject& o = RowPart(row, "BulkLine", layout);
    engine::Text& text =
        LeftText(o, layout["BulkLine"]["fontSize"].Float(), colors["bulkLine"].Color(), false);
    text.bold = false;
    text.bestFit = true;
    auto& line = o.AddComponent<BulkPriceLine>();
    line.row = &upgrade;
    line.text = &text;
}

} // namespace scenes
