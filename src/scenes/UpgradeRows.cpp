#include "scenes/UpgradeRows.h"

#include "components/LongClickButton.h"
#include "core/GameManager.h"
#include "economy/UpgradeManger.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/BulkBuyWidgets.h"
#include "scenes/RowWidgets.h"
#include "scenes/SceneWidgets.h"

#include <set>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;

// Data with more or fewer items is refused before any row is built, so this changes together with
// the item list.
constexpr std::size_t kRowCount = 11;

// The buy button: a plain button for its looks and a press-and-hold one that buys; its child 0 is
// the price icon, its child 1 the price.
void BuildBuyButton(GameObject& row, UpgradeManger& upgrade, const SceneData& layout,
                    const SceneData& colors) {
    const SceneData b = layout["Buy"];
    GameObject& buy = RowPart(row, "Buy", layout);
    // BuildRow sets isBonus before calling this; it picks the button's colour and whether the
    // price shows a ruby or a coin.
    const bool ruby = upgrade.isBonus;
    upgrade.BuyColor = colors[ruby ? "buyRuby" : "buy"].Color();
    upgrade.MaxColor = colors["max"].Color();
    engine::Image& back = AddImage(buy, upgrade.BuyColor, 30);
    back.raycastTarget = true;
    auto& button = buy.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    button.disabledColor = colors["disabled"].Color();
    // The long-press button buys: a click of the plain one must not buy a second time.
    buy.AddComponent<LongClickButton>().requiredHoldTime = layout["requiredHoldTime"].Float();
    // Offsets run from the button's centre. For a width of 200 and an icon of 40, the icon sits at
    // -100 + 20 + 16 = -64, covering -84 to -44; the price is 136 wide at 28, covering -40 to 96,
    // so the two do not overlap.
    const float icon = b["iconSize"].Float();
    AddImage(Widget(buy, "Icon", {icon, icon}, {-b["size"].Vec2().x / 2 + icon / 2 + 16, 0}), Color::White(),
             0, engine::Texture::Named(ruby ? "Ruby" : "Coin"));
    GameObject& price =
        Widget(buy, "Price", {b["size"].Vec2().x - icon - 24, b["size"].Vec2().y}, {icon / 2 + 8, 0});
    upgrade.priceText = &AddText(price, b["fontSize"].Float(), colors["title"].Color());
}

void BuildRow(GameObject& content, const SceneData& item, const SceneData& layout, const SceneData& colors) {
    const std::string name = item["variableName"].String();
    GameObject& row = RowBack(content, name, layout, colors["row"].Color());
    auto& upgrade = row.AddComponent<UpgradeManger>();
    upgrade.variableName = name;
    upgrade.startingPrice = item["startingPrice"].Float();
    if (upgrade.startingPrice <= 0) {
        item["startingPrice"].Fail("a price must be above 0");
    }
    upgrade.isClothes = item["isClothes"].Bool();
    upgrade.isBonus = item["isBonus"].Bool();

    RowTile(row, layout, colors["tile"].Color(), item["icon"].String());

    GameObject& badge = RowPart(row, "LevelItem", layout);
    AddImage(badge, colors["badge"].Color(), 21);
    AddText(Stretched(badge, "Text"), layout["LevelItem"]["fontSize"].Float(), colors["badgeText"].Color(),
            {}, false);
    upgrade.LevelItem = &badge;

    upgrade.Title = &RowTitle(row, layout, colors["title"].Color());
    upgrade.descText = &RowDescription(row, layout, colors["description"].Color());
    upgrade.BarrFill = &RowBar(row, layout, colors["barBack"].Color(), colors["barFill"].Color());

    BuildBuyButton(row, upgrade, layout, colors);
    BuildBulkLine(row, upgrade, layout, colors);

    // The burst a level bought sets off, over the buy button.
    RowBurst(row, layout, layout["Buy"]["position"].Vec2(), colors["burst"].Color());
}

// A holder per look under the character's "Wear", one child per class level from 2 on: a piece
// of clothing drawn on the character, or (without a mesh) an effect at its feet.
GameObject& BuildLook(GameObject& wear, const std::string& name, const SceneData& look) {
    GameObject& holder = wear.AddChild(name);
    const SceneData variants = look["variants"].AtLeast(1);
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const SceneData v = variants[i];
        // Level 1 has no piece, so the index is shifted by 2: three variants of a look named Hat
        // become Hat2, Hat3 and Hat4.
        GameObject& piece = holder.AddChild(name + std::to_string(i + 2));
        if (look.Has("mesh")) {
            auto& renderer = piece.AddComponent<engine::MeshRenderer>();
            renderer.mesh = look["mesh"].String();
            auto material = MakeMaterial("Standard", v["color"].Color(), name + std::to_string(i + 2));
            material->SetMainTexture(engine::Texture::Named(v["style"].String()));
            renderer.SetSharedMaterial(material);
        } else {
            piece.transform().SetLocalPosition(look["position"].Vec3());
            AddParticles(piece, look["particles"], v["color"].Color());
        }
        // Pieces start hidden, so the character wears none until one is switched on.
        piece.SetActive(false);
    }
    return holder;
}

void BuildCelebration(GameObject& player, const SceneData& fx) {
    // Child 0 of the character: the class-up plays it.
    GameObject& celebration = player.AddChild("Celebration");
    celebration.transform().SetSiblingIndex(0);
    celebration.transform().SetLocalPosition(fx["position"].Vec3());
    // Without this the burst could go off as the scene starts instead of waiting for a class-up.
    AddParticles(celebration, fx, fx["color"].Color()).playOnAwake = false;
}

} // namespace

void BuildUpgradeRows(GameObject& content, const SceneData& upgrades, SceneRefs& r) {
    const SceneData items = upgrades["items"];
    if (items.size() != kRowCount) {
        items.Fail("expected the " + std::to_string(kRowCount) + " upgrade items, got " +
                   std::to_string(items.size()));
    }
    const SceneData layout = upgrades["row"];
    const SceneData colors = upgrades["colors"];
    std::set<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!names.insert(items[i]["variableName"].String()).second) {
            items[i]["variableName"].Fail("the item is given twice");
        }
        BuildRow(content, items[i], layout, colors);
    }
    GameObject* header = content.Find("Header");
    if (!header) {
        throw SceneDataError("the upgrade list has no Header for the buy-amount switch");
    }
    BuildBuyAmountSwitch(*header, upgrades);

    GameObject* player = r.game->Player;
    if (!player) {
        throw SceneDataError("the scene has no character to dress for the upgrades");
    }
    BuildCelebration(*player, upgrades["celebration"]);
    GameObject& wear = player->AddChild("Wear");
    const SceneData looks = upgrades["looks"];
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].Has("looks")) {
            continue;
        }
        const std::string look = items[i]["looks"].String();
        auto* upgrade = content.Find(items[i]["variableName"].String())->GetComponent<UpgradeManger>();
        upgrade->ObjectAssociate = &BuildLook(wear, look, looks[look.c_str()]);
    }
}

} // namespace scenes
