#include "scenes/ShopScene.h"

#include "core/NumberFormat.h"

#include "components/ChestAnimation.h"
#include "economy/OfferPrice.h"
#include "economy/ShopManagert.h"
#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/RowWidgets.h"
#include "scenes/SceneWidgets.h"
#include "ui/PressesButton.h"
#include "ui/RubyPriceShade.h"
#include "ui/UIManager.h"

#include <set>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;

// The three booster pictures of the chest animation, in the order the shop draws them.
constexpr std::size_t kBoosterPictures = 3;

// Turns a failed lookup into the same exception type that a bad setting raises, so the caller gets
// a usable reference or one kind of error.
GameObject& Required(engine::Scene& scene, const char* path) {
    GameObject* object = scene.FindByPath(path);
    if (!object) {
        throw SceneDataError(std::string("the scene has no ") + path + " for the shop");
    }
    return *object;
}

// The buy button, the row's child 0: a ruby icon (child 0) and the price (child 1).
engine::Button& BuildBuyButton(GameObject& row, ShopManagert& shop, const SceneData& layout,
                               const SceneData& colors) {
    const SceneData b = layout["Buy"];
    GameObject& buy = RowPart(row, "Buy", layout);
    engine::Image& back = AddImage(buy, colors["buy"].Color(), 30);
    back.raycastTarget = true;
    auto& button = buy.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    button.disabledColor = colors["disabled"].Color();
    const float icon = b["iconSize"].Float();
    const float width = b["size"].Vec2().x;
    engine::Image& ruby = AddImage(Widget(buy, "Icon", {icon, icon}, {-width / 2 + icon / 2 + 18, 0}),
                                   Color::White(), 0, engine::Texture::Named("Ruby"));
    GameObject& price = Widget(buy, "Price", {width - icon - 28, b["size"].Vec2().y}, {icon / 2 + 10, 0});
    engine::Text& label =
        AddText(price, b["fontSize"].Float(), colors["title"].Color(), std::to_string(shop.rubyNeed));
    auto& shade = buy.AddComponent<RubyPriceShade>();
    shade.row = &shop;
    shade.price = &label;
    shade.icon = &ruby;
    shade.payable = colors["title"].Color();
    shade.dimmed = colors["priceDimmed"].Color();
    ShopManagert* row_ = &shop;
    engine::Button* pressed = &button;
    button.onClick.AddListener([row_, pressed] { row_->Buy(*pressed); });
    return button;
}

// How many rubies the row costs: a whole number above 0.
int RubyPrice(const SceneData& item) {
    const int price = item["rubyNeed"].Int();
    if (price <= 0) {
        item["rubyNeed"].Fail("a price in rubies must be above 0");
    }
    return price;
}

// Sets the flags that the rest of the row's building depends on. A booster chest carries both
// isChest and isBooster, so isChest alone does not single out the money chest. For an upgrade the
// item's name doubles as its variableName, which means that renaming the item changes the variable
// too.
void SetKind(ShopManagert& shop, const SceneData& item) {
    const std::string kind = item["kind"].String();
    if (kind == "moneyChest") {
        shop.isChest = true;
    } else if (kind == "boosterChest") {
        shop.isChest = true;
        shop.isBooster = true;
    } else if (kind == "upgrade") {
        shop.pUpgrade = true;
        shop.variableName = item["name"].String();
    } else {
        item["kind"].Fail("expected \"moneyChest\", \"boosterChest\" or \"upgrade\"");
    }
}

// A small label on the tile's corner ("x2").
void BuildSticker(GameObject& row, const std::string& text, const SceneData& layout,
                  const SceneData& colors) {
    GameObject& sticker = RowPart(row, "Sticker", layout);
    AddImage(sticker, colors["sticker"].Color(), layout["Sticker"]["size"].Vec2().y / 2);
    AddText(Stretched(sticker, "Text"), layout["Sticker"]["fontSize"].Float(), colors["stickerText"].Color(),
            text, false);
}

ShopManagert& BuildRow(GameObject& content, const SceneData& item, const SceneData& layout,
                       const SceneData& colors, GameObject& spawn) {
    GameObject& row = RowBack(content, item["name"].String(), layout, colors["row"].Color());
    auto& shop = row.AddComponent<ShopManagert>();
    SetKind(shop, item);
    shop.rubyNeed = RubyPrice(item);
    shop.BonusSpawn = shop.isBooster ? &spawn : nullptr;
    BuildBuyButton(row, shop, layout, colors);
    RowTile(row, layout, colors["tile"].Color(), item["icon"].String());
    if (item.Has("sticker")) {
        // A multiplier ("x1.5"): its decimals are the language's.
        BuildSticker(row, ShownNumber(item["sticker"].String()), layout, colors);
    }
    RowTitle(row, layout, colors["title"].Color()).text = item["title"].Shown();
    engine::Text& description = RowDescription(row, layout, colors["description"].Color());
    if (shop.isChest && !shop.isBooster) {
        shop.descText = &description; // the chest writes its amount there
    } else {
        description.text = item["description"].Shown();
    }
    RowBurst(row, layout, layout["Buy"]["position"].Vec2(), colors["burst"].Color());
    return shop;
}

// A booster picture: a glow, the booster's art over it (child 0) and the amount granted (child 1).
void BuildPicture(GameObject& holder, const std::string& name, const std::string& sprite, const SceneData& s,
                  const SceneData& colors) {
    const engine::Vector2 size = s["picture"]["size"].Vec2();
    // The glow is half as large again as the art on it: a picture of 200 x 200 gets a glow of 300
    // x 300.
    GameObject& o = Widget(holder, name, size * 1.5f);
    Color glow = colors["amount"].Color();
    // Replaces whatever alpha the "amount" colour has; the "+1" below reads the colour afresh and
    // keeps its own.
    glow.a = 0.55f;
    AddImage(o, glow, 0, engine::Texture::Named("Glow"));
    AddImage(Widget(o, "Icon", size), Color::White(), 0, engine::Texture::Named(sprite));
    const SceneData amount = s["amount"];
    GameObject& text = Widget(o, "Amount", amount["size"].Vec2(), amount["position"].Vec2());
    AddText(text, amount["fontSize"].Float(), colors["amount"].Color(), "+1");
    o.SetActive(false);
}

// The chest animation over the stage: child 0 the chest (rays, body, lid), child 1 the pictures
// of the three boosters, which the shop shows one at a time.
GameObject& BuildBonusSpawn(GameObject& canvas, const SceneData& shop) {
    const SceneData s = shop["BonusSpawn"];
    const SceneData colors = shop["colors"];
    GameObject& spawn = Placed(canvas, "BonusSpawn", s["rect"]);
    // Over the menu and its buttons, under the tutorial's pointers and the curtains.
    if (GameObject* buttons = canvas.Find("MenuButton")) {
        // With the buttons at index 4 the animation moves to 5, just after them. If there is no
        // "MenuButton", it stays where Placed added it.
        spawn.transform().SetSiblingIndex(buttons->transform().GetSiblingIndex() + 1);
    }
    GameObject& chest = Stretched(spawn, "Chest");
    auto part = [&](const char* name, const char* key, const char* sprite) -> engine::Transform& {
        GameObject& o = Widget(chest, name, s[key]["size"].Vec2(), s[key]["position"].Vec2());
        AddImage(o, Color::White(), 0, engine::Texture::Named(sprite));
        return o.transform();
    };
    auto& animation = spawn.AddComponent<ChestAnimation>();
    // The creation order is also the drawing order: the rays lie behind the body, and the lid
    // comes over it.
    animation.Rays = &part("Rays", "rays", "Rays");
    animation.Chest = &part("Body", "body", "ChestBody");
    animation.Lid = &part("Lid", "lid", "ChestLid");

    // The length is checked before the loop indexes the list. A fourth sprite would be accepted
    // and left unused.
    const std::vector<std::string> sprites = s["pictures"].AtLeast(kBoosterPictures).Strings();
    GameObject& pictures =
        Widget(spawn, "Boosters", s["picture"]["size"].Vec2(), s["picture"]["position"].Vec2());
    // Names and sprites are paired by index, so the order of "pictures" in the settings must match
    // this one.
    const char* names[kBoosterPictures] = {"moneyRain", "billsGun", "multiplicator"};
    for (std::size_t i = 0; i < kBoosterPictures; ++i) {
        BuildPicture(pictures, names[i], sprites[i], s, colors);
    }
    animation.Pictures = &pictures.transform();

    const float length = s["length"].Float();
    // A length equal to kChestSeconds passes, while 2.4 against a wait of 2.5 is refused.
    if (length < ShopManagert::kChestSeconds) {
        s["length"].Fail("the opening lasts at least as long as the chest's button waits (2.5 s)");
    }
    auto& animator = spawn.AddComponent<engine::Animator>();
    animator.AddState("Idle", 0, true);
    animator.AddState("BonusSpawn", length, false);
    animation.animator = &animator;
    // The same value as the length of the "BonusSpawn" state above; the two have to change
    // together.
    animation.length = length;
    spawn.SetActive(false);
    return spawn;
}

// The offer's badge looks like a button: a press on it opens the shop as the Shop button does (and
// does nothing while the tutorial holds that button), and throws no money.
void OpenShopFromBadge(GameObject& canvas, GameObject& badge) {
    GameObject* shop = canvas.Find("MenuButton") ? canvas.Find("MenuButton")->Find("Shop") : nullptr;
    auto* button = shop ? shop->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        throw SceneDataError("the scene has no Canvas/MenuButton/Shop for the offer's badge");
    }
    badge.AddComponent<engine::ClaimsTouches>();
    badge.AddComponent<PressesButton>().target = button;
    if (GameObject* ribbon = badge.Find("Ribbon")) {
        if (auto* image = ribbon->GetComponent<engine::Image>()) {
            image->raycastTarget = true;
        }
    }
}

// The booster chest at half price while the countdown runs; its badge over the Shop button goes
// under the menu panel, which covers it while the menu is open.
void BuildOffer(GameObject& canvas, GameObject& content, const SceneData& shop, const SceneData& timers) {
    const SceneData offer = shop["offer"];
    const SceneData layout = shop["row"];
    const SceneData colors = shop["colors"];
    GameObject* row = content.Find(offer["row"].String());
    if (!row || !row->GetComponent<ShopManagert>()) {
        offer["row"].Fail("names no row of the shop");
    }
    auto& price = row->AddComponent<OfferPrice>();
    price.variableName = timers["offer"]["variableName"].String();
    price.red = timers["offer"]["redColor"].Color();
    price.row = row->GetComponent<ShopManagert>();
    price.normalPrice = price.row->rubyNeed;
    if (GameObject* shown = row->Find("Buy/Price")) { // made by BuildBuyButton
        price.priceText = shown->GetComponent<engine::Text>();
    }

    GameObject& was = RowPart(*row, "WasPrice", layout);
    AddText(was, layout["WasPrice"]["fontSize"].Float(), colors["wasPrice"].Color(),
            std::to_string(price.normalPrice), false);
    // The strike through the normal price.
    AddImage(Widget(was, "Strike", {layout["WasPrice"]["size"].Vec2().x * 0.6f, 4}),
             colors["wasPrice"].Color());
    price.WasPrice = &was;

    GameObject& ribbon = RowPart(*row, "Offer", layout);
    AddImage(ribbon, colors["offer"].Color(), layout["Offer"]["size"].Vec2().y / 2);
    const float font = layout["Offer"]["fontSize"].Float();
    engine::Text& title = LeftText(Stretched(ribbon, "Title"), font, colors["offerText"].Color(), false);
    title.text = offer["title"].Shown();
    title.gameObject().transform().SetAnchoredPosition({18, 0});
    engine::Text& time = AddText(Stretched(ribbon, "Time"), font, colors["offerText"].Color(), {}, false);
    time.alignment = engine::Text::Align::Right;
    time.gameObject().transform().SetAnchoredPosition({-18, 0});
    price.Ribbon = &ribbon;
    price.timeText = &time;

    GameObject* badge = canvas.Find("ShopOffer");
    GameObject* dock = canvas.Find("MenuDock");
    if (badge && dock) {
        badge->transform().SetSiblingIndex(dock->transform().GetSiblingIndex());
    }
    if (badge) {
        OpenShopFromBadge(canvas, *badge);
    }
}

} // namespace

void BuildShopScene(engine::Scene& scene, const GameData& files, SceneRefs& r) {
    const SceneData shop = files.File("shop");
    GameObject& canvas = Required(scene, "Canvas");
    GameObject& spawn = BuildBonusSpawn(canvas, shop);
    GameObject& content = *r.tabLists[1];
    const SceneData items = shop["items"].AtLeast(1);
    std::set<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!names.insert(items[i]["name"].String()).second) {
            items[i]["name"].Fail("the row is given twice");
        }
        BuildRow(content, items[i], shop["row"], shop["colors"], spawn);
    }
    BuildOffer(canvas, content, shop, files.File("timers"));
    FitContent(content);
}

} // namespace scenes
