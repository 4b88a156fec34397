#include "scenes/PropertyRows.h"

#include "core/GameManager.h"
#include "economy/InfluenceManager.h"
#include "engine/MeshRenderer.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/RowWidgets.h"
#include "scenes/SceneWidgets.h"
#include "ui/HiddenOnHomeView.h"
#include "ui/UIManager.h"

#include <set>
#include <type_traits>

namespace scenes {

namespace {

// The one word of a small badge or a closed button may shrink to this share of its size to fit.
constexpr float kSmallestWordShare = 0.6f;

using engine::Color;
using engine::GameObject;

// These sizes belong together: three levels need three prices, but four multipliers, since the
// value before the first level counts too.
constexpr std::size_t kRowCount = 8;
constexpr std::size_t kPrices = 3;
constexpr std::size_t kMultipliers = 4;

// A list of exactly `count` numbers, each above 0.
template <class Number>
std::vector<Number> PositiveList(const SceneData& list, std::size_t count, const std::string& expected,
                                 const char* each) {
    if (list.size() != count) {
        list.Fail(expected + ", got " + std::to_string(list.size()));
    }
    std::vector<Number> values;
    for (std::size_t i = 0; i < list.size(); ++i) {
        values.push_back(static_cast<Number>(std::is_integral_v<Number> ? list[i].Int() : list[i].Float()));
        // The check comes after the read, so a wrong type is reported first. The failure is raised
        // on the entry itself, which puts its place in the message, such as items[2].Price[1].
        if (values.back() <= 0) {
            list[i].Fail(std::string(each) + " must be above 0");
        }
    }
    return values;
}

std::vector<int> Prices(const SceneData& item) {
    return PositiveList<int>(item["Price"], kPrices, "expected a price for each of the 3 levels",
                             "a price in influence");
}

// Entry 0 is the multiplier before the first level and entry n the one after level n, so entry 3
// belongs to the last level.
std::vector<float> Multipliers(const SceneData& item) {
    return PositiveList<float>(item["VariableValueInfluence"], kMultipliers,
                               "expected the multiplier before the first level and after each of the 3",
                               "a multiplier");
}

// A pair of colours: [image (and outline), shadow].
std::vector<Color> Pair(const SceneData& colours) {
    // AtLeast rejects a value that isn't a list or is too short; the test after it rejects a third
    // colour.
    const SceneData pair = colours.AtLeast(2);
    if (pair.size() != 2) {
        pair.Fail("expected two colours: the button's and its shadow's");
    }
    return pair.Colors();
}

// The buy button, the row's child 0: its image with a shadow and an outline, laid out left to right
// from its inset: the influence icon (child 0), then the price.
void BuildBuyButton(GameObject& row, InfluenceManager& property, const SceneData& layout,
                    const SceneData& colors) {
    const SceneData b = layout["Buy"];
    GameObject& buy = RowPart(row, "Buy", layout);
    const std::vector<Color> own = Pair(colors["own"]);
    engine::Image& back = AddImage(buy, own[0], 30);
    back.raycastTarget = true;
    auto& shadow = buy.AddComponent<engine::Shadow>();
    shadow.effectColor = own[1];
    shadow.effectDistance = b["shadow"].Vec2();
    auto& outline = buy.AddComponent<engine::Outline>();
    outline.effectColor = own[0];
    outline.effectDistance = b["outline"].Vec2();
    auto& button = buy.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    button.disabledColor = colors["disabled"].Color();
    InfluenceManager* row_ = &property;
    button.onClick.AddListener([row_] { row_->Buy(); });
    auto& line = buy.AddComponent<engine::HorizontalLayoutGroup>();
    line.spacing = b["spacing"].Float();
    const float icon = b["iconSize"].Float();
    const engine::Vector2 size = b["size"].Vec2();
    AddImage(Widget(buy, "Icon", {icon, icon}), Color::White(), 0, engine::Texture::Named("Influence"));
    GameObject& price = Widget(buy, "Price", {size.x - icon - 2 * line.spacing - 23, size.y});
    property.PriceText = &AddText(price, b["fontSize"].Float(), colors["title"].Color());
    // A closed button's word ("LOCKED" in the player's language) may shrink further than a text.
    property.PriceText->minFontSize = b["fontSize"].Float() * kSmallestWordShare;
    property.oriColor = own;
    property.BuyColor = Pair(colors["buy"]);
}

void BuildNewBadge(GameObject& row, InfluenceManager& property, const SceneData& layout,
                   const SceneData& colors) {
    const SceneData n = layout["New"];
    GameObject& badge = RowPart(row, "New", layout);
    AddImage(badge, colors["new"].Color(), n["size"].Vec2().y / 2);
    AddText(Stretched(badge, "Text"), n["fontSize"].Float(), colors["newText"].Color(), n["text"].Shown(),
            false)
        .minFontSize = n["fontSize"].Float() * kSmallestWordShare;
    badge.SetActive(false);
    property.New = &badge;
}

// What the property puts on the estate, hidden until it is bought, and the board that stands
// where it will be while it is for sale.
void BuildEstatePieces(GameObject& estate, InfluenceManager& property, const SceneData& item,
                       const SceneData& sign) {
    const SceneData o = item["object"];
    const std::string name = o["name"].String();
    GameObject& object = estate.AddChild(name);
    object.transform().SetLocalPosition(o["position"].Vec3());
    // The scale is optional; without it the object keeps the scale it was created with. When
    // given, it applies equally to all three axes, and zero or less is refused.
    if (o.Has("scale")) {
        const float scale = o["scale"].Float();
        if (scale <= 0) {
            o["scale"].Fail("a property's size must be above 0");
        }
        object.transform().SetLocalScale({scale, scale, scale});
    }
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    // The mesh is looked up by a name made from the item's object name, so renaming an object in
    // the data also changes which mesh it asks for.
    renderer.mesh = "Estate" + name;
    auto look = MakeMaterial("Standard", o["color"].Color(), name);
    look->SetColor("_AccentColor", o["accent"].Color());
    renderer.SetSharedMaterial(look);
    object.SetActive(false);
    property.InfluenceObject = &object;

    // Unlike the object, the board is left active here. Its position is the item's own "sign",
    // while its size and colours are shared by all the boards.
    GameObject& board = estate.AddChild(name + "Sign");
    board.transform().SetLocalPosition(item["sign"].Vec3());
    const float size = sign["size"].Float();
    board.transform().SetLocalScale({size, size, size});
    auto& boardRenderer = board.AddComponent<engine::MeshRenderer>();
    boardRenderer.mesh = "EstateForSale";
    auto boardLook = MakeMaterial("Standard", sign["color"].Color(), name + "Sign");
    boardLook->SetColor("_AccentColor", sign["accent"].Color());
    boardRenderer.SetSharedMaterial(boardLook);
    property.ForSale = &board;
}

void BuildRow(GameObject& panel, GameObject& estate, const SceneData& item, const SceneData& data) {
    const SceneData layout = data["row"];
    const SceneData colors = data["colors"];
    const std::string name = item["variableName"].String();
    // Checked before the row is created, so an unknown name leaves no half-built row behind.
    if (!InfluenceManager::Knows(name)) {
        item["variableName"].Fail("is not one of the eight properties");
    }
    GameObject& row = RowBack(panel, name, layout, colors["row"].Color());
    auto& property = row.AddComponent<InfluenceManager>();
    property.variableName = name;
    property.Price = Prices(item);
    property.VariableValueInfluence = Multipliers(item);
    // This must stay the first part added to the row: the buy button has to be child 0, and
    // RowBack adds an image to the row but no child.
    BuildBuyButton(row, property, layout, colors);
    RowTile(row, layout, colors["tile"].Color(), item["icon"].String());
    BuildNewBadge(row, property, layout, colors);
    property.Titre = &RowTitle(row, layout, colors["title"].Color());
    property.descText = &RowDescription(row, layout, colors["description"].Color());
    property.BarrFill = &RowBar(row, layout, colors["barBack"].Color(), colors["barFill"].Color());
    property.ProgressText = &AddText(RowPart(row, "Progress", layout), layout["Progress"]["fontSize"].Float(),
                                     colors["progress"].Color());
    // The burst is centred on the buy button by reusing its position from the layout.
    RowBurst(row, layout, layout["Buy"]["position"].Vec2(), colors["burst"].Color());
    BuildEstatePieces(estate, property, item, data["sign"]);
}

// The later mansions hide the objects of the panel's first and third rows: those must be the
// mansions they replace, before them.
void CheckTheOrder(const SceneData& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string name = items[i]["variableName"].String();
        // The indexes count from 0: "ICritical" needs at least the first row before it, and
        // "ICost" at least the first three. "ICost" at index 2 fails, at index 3 it passes.
        if ((name == "ICritical" && i < 1) || (name == "ICost" && i < 3)) {
            items[i]["variableName"].Fail("comes before the mansions it replaces (the first and third rows)");
        }
    }
}

void HideGameScreenAtHome(GameObject& canvas, const SceneData& names, SceneRefs& r) {
    auto& hider = r.ui->gameObject().AddComponent<HiddenOnHomeView>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The names are looked up at build time, so the widgets to hide must already be on the
        // canvas. A misspelt name stops the build instead of leaving a null in the list.
        GameObject* widget = canvas.Find(names[i].String());
        if (!widget) {
            names[i].Fail("names nothing on the canvas");
        }
        hider.widgets.push_back(widget);
    }
}

} // namespace

void BuildPropertyRows(const GameData& files, SceneRefs& r) {
    const SceneData data = files.File("properties");
    const SceneData items = data["items"];
    if (items.size() != kRowCount) {
        items.Fail("expected the " + std::to_string(kRowCount) + " properties, got " +
                   std::to_string(items.size()));
    }
    CheckTheOrder(items);
    GameObject& content = *r.tabLists[3];
    const float rowHeight = data["row"]["size"].Vec2().y;
    const float spacing = content.GetComponent<engine::VerticalLayoutGroup>()->spacing;
    GameObject& panel =
        Widget(content, "PanelInflueunce",
               {data["row"]["size"].Vec2().x, kRowCount * rowHeight + (kRowCount - 1) * spacing});
    panel.AddComponent<engine::VerticalLayoutGroup>().spacing = spacing;
    if (!r.ui->Home) {
        throw SceneDataError("the scene has no home view's estate for the properties");
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!names.insert(items[i]["variableName"].String()).second) {
            items[i]["variableName"].Fail("the property is given twice");
        }
        BuildRow(panel, *r.ui->Home, items[i], data);
    }
    r.game->PanelInflueunce = &panel;
    FitContent(content);
    HideGameScreenAtHome(*r.ui->CanvasMenu, data["homeView"]["hides"], r);
}

} // namespace scenes
