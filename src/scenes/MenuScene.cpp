#include "scenes/MenuScene.h"

#include "core/Clicker.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/Animator.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/SceneWidgets.h"
#include "scenes/UpgradeRows.h"
#include "strings/Strings.h"
#include "ui/MenuListFit.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"

#include <array>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The four tabs in the order of the menu buttons and of the controller's Scroll list.
constexpr std::array<int, 4> kRestHeights = {UIManager::kUpgradeHeight, UIManager::kShopHeight,
                                             UIManager::kAchievementsHeight, UIManager::kHomeHeight};
// The panel settles this much below its rest height.
constexpr float kSettle = 40;

GameObject& Required(engine::Scene& scene, const char* path) {
    GameObject* object = scene.FindByPath(path);
    if (!object) {
        throw SceneDataError(std::string("the scene has no ") + path + " for the menu");
    }
    return *object;
}

// A child widget anchored to a point of its parent (0..1 on each axis) by its own pivot.
GameObject& Anchored(GameObject& parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 size,
                     Vector2 position) {
    GameObject& o = parent.AddChild(std::move(name));
    engine::Transform& t = o.transform();
    t.SetAnchors(anchor, anchor);
    t.SetPivot(pivot);
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(position);
    return o;
}

// A child as wide as its parent less `inset` on each side, hanging from the parent's top edge.
GameObject& TopStrip(GameObject& parent, std::string name, float inset, float height, float top) {
    GameObject& o = parent.AddChild(std::move(name));
    engine::Transform& t = o.transform();
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    t.SetSizeDelta({-2 * inset, height});
    t.SetAnchoredPosition({0, -top});
    return o;
}

// A header label: its text, with an icon or a caption to its left.
engine::Text& Label(GameObject& parent, const char* name, const SceneData& header, const SceneData& colors) {
    const SceneData s = header[name];
    GameObject& o = parent.AddChild(name);
    PlaceRect(o.transform(), s);
    engine::Text& text = AddText(o, s["fontSize"].Float(), colors["text"].Color());
    if (s.Has("align")) {
        if (s["align"].String() != "left") {
            s["align"].Fail("expected \"left\" (labels are centred without it)");
        }
        text.alignment = engine::Text::Align::Left;
    }
    // A count that may grow long shrinks into its box rather than run into its neighbour (as every
    // text does that would leave its box).
    text.bestFit = text.bestFit || (s.Has("fit") && s["fit"].Bool());
    if (s.Has("icon")) {
        const float size = s["iconSize"].Float();
        GameObject& icon =
            Anchored(o, "Icon", {0, 0.5f}, {0.5f, 0.5f}, {size, size}, {s["iconX"].Float(), 0});
        AddImage(icon, Color::White(), 0, engine::Texture::Named(s["icon"].String()));
    }
    if (s.Has("caption")) {
        // As wide as its word, so that the label to its left keeps its room.
        GameObject& caption = Anchored(o, "Caption", {0, 0.5f}, {1, 0.5f},
                                       {s["captionWidth"].Float(), s["size"].Vec2().y}, {-14, 0});
        engine::Text& words =
            AddText(caption, s["captionSize"].Float(), colors["dimText"].Color(), s["caption"].Shown());
        words.alignment = engine::Text::Align::Right;
    }
    return text;
}

void BuildHeader(GameObject& canvas, const SceneData& menu, SceneRefs& r) {
    const SceneData header = menu["header"];
    const SceneData colors = menu["colors"];
    GameObject& bar = Stretched(canvas, "Header");
    // Under everything else on the canvas but the thrown values, which float beneath it.
    const GameObject* values = r.clicker ? r.clicker->Canvas : nullptr;
    const bool valuesHere = values && values->transform().parent() == &canvas.transform();
    bar.transform().SetSiblingIndex(valuesHere ? values->transform().GetSiblingIndex() + 1 : 0);
    r.ui->moneyText = &Label(bar, "MoneyText", header, colors);
    // The rubies sit in a holder that slides aside on the home view.
    GameObject& rubies = bar.AddChild("Rubies");
    PlaceRect(rubies.transform(), header["Rubies"]);
    r.ui->rubyText = &Label(rubies, "RubyText", header, colors);
    r.ui->Ruby = &r.ui->rubyText->gameObject();
    r.ui->levelText = &Label(bar, "LevelText", header, colors);
    r.ui->Level = &r.ui->levelText->gameObject();
    // Off the right edge until the home view slides it in.
    r.ui->influenceText = &Label(bar, "InfluenceText", header, colors);
    r.ui->Influence = &r.ui->influenceText->gameObject();
}

// One tab's scroll list: a masked viewport whose content lays its rows out from the top.
GameObject& BuildTab(GameObject& panel, std::size_t index, float viewportHeight, const SceneData& m,
                     const SceneData& colors, SceneRefs& r) {
    const SceneData list = m["list"];
    GameObject& view = TopStrip(panel, "Scroll" + std::to_string(index), m["sideInset"].Float(),
                                viewportHeight, m["viewportTop"].Float());
    // Clear, but there to catch a drag that starts between two rows.
    AddImage(view, colors["viewport"].Color()).raycastTarget = true;
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    GameObject& content = TopStrip(view, "Content", 0, list["otherHeight"].Float(), 0);
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.paddingTop = list["paddingTop"].Float();
    layout.spacing = list["spacing"].Float();
    scroll.content = &content.transform();
    // The upgrade list is kept taller than its rows: pulled past the last one, it springs back.
    scroll.endAtLastChild = true;
    scroll.endPadding = layout.paddingTop;
    r.tabLists[index] = &content;

    const std::string shownHeader = m["headers"].AtLeast(4)[index].Shown();
    GameObject& header =
        Widget(content, "Header", {panel.transform().sizeDelta().x - 80, m["headerHeight"].Float()});
    AddText(header, m["headerFontSize"].Float(), colors["dimText"].Color(), shownHeader, false).bold = false;
    view.SetActive(false);
    return view;
}

// The lists take a tall window's extra height and show whole rows at rest.
void FitListsToWindow(GameObject& dock, GameObject& panel, const SceneData& m, SceneRefs& r) {
    auto& fit = dock.AddComponent<MenuListFit>();
    fit.dockHeight = m["dockHeight"].Float();
    fit.settle = kSettle;
    fit.listTop = m["viewportTop"].Float();
    fit.listBottom = m["barTop"].Float();
    fit.closedHeight = UIManager::kClosedHeight;
    fit.panel = &panel;
    for (std::size_t i = 0; i < kRestHeights.size(); ++i) {
        fit.restHeights[i] = static_cast<float>(kRestHeights[i]);
        fit.lists[i] = r.ui->Scroll[i];
    }
}

GameObject& BuildPanel(GameObject& canvas, const SceneData& menu, SceneRefs& r) {
    const SceneData m = menu["menu"];
    const SceneData colors = menu["colors"];
    const float dockHeight = m["dockHeight"].Float();
    // The panel hangs from a dock a little above the bottom edge: its anchored y is its top edge's
    // height over the dock, so the rest heights leave the upper half of the screen to the stage.
    GameObject& dock = canvas.AddChild("MenuDock");
    dock.transform().SetAnchors({0, 0}, {1, 0});
    dock.transform().SetPivot({0.5f, 0});
    dock.transform().SetSizeDelta({0, 0});
    dock.transform().SetAnchoredPosition({0, dockHeight});
    // Over everything of the game screen (the booster buttons too), under the menu buttons and the
    // tutorial's pointers.
    if (GameObject* pointers = canvas.Find("Tuto")) {
        dock.transform().SetSiblingIndex(pointers->transform().GetSiblingIndex());
    }
    if (GameObject* buttons = canvas.Find("MenuButton")) {
        buttons->transform().SetSiblingIndex(dock.transform().GetSiblingIndex());
    }

    GameObject& panel =
        Anchored(dock, "Menu", {0.5f, 0}, {0.5f, 1}, m["size"].Vec2(), {0, UIManager::kClosedHeight});
    AddImage(panel, colors["panel"].Color(), 56).raycastTarget = true;
    const SceneData handle = m["handle"];
    AddImage(
        Anchored(panel, "Handle", {0.5f, 1}, {0.5f, 0.5f}, handle["size"].Vec2(), handle["position"].Vec2()),
        colors["handle"].Color(), 6);
    const SceneData title = m["title"];
    AddText(Anchored(panel, "Title", {0.5f, 1}, {0.5f, 0.5f}, title["size"].Vec2(), title["position"].Vec2()),
            title["fontSize"].Float(), colors["text"].Color());
    const SceneData close = m["close"];
    GameObject& closeButton =
        Anchored(panel, "Close", {1, 1}, {0.5f, 0.5f}, close["size"].Vec2(), close["position"].Vec2());
    engine::Image& cross = AddImage(closeButton, colors["close"].Color(), 0, engine::Texture::Named("Cross"));
    cross.raycastTarget = true;
    auto& closeClick = closeButton.AddComponent<engine::Button>();
    closeClick.targetGraphic = &cross;
    UIManager* ui = r.ui;
    closeClick.onClick.AddListener([ui] { ui->CloseMenu(); });

    const float barTop = m["barTop"].Float();
    for (std::size_t i = 0; i < kRestHeights.size(); ++i) {
        // From under the title down to the menu buttons, with the panel at this tab's rest.
        const float restTop = static_cast<float>(kRestHeights[i]) - kSettle + dockHeight;
        const float height = restTop - m["viewportTop"].Float() - barTop;
        if (height < 100) {
            m["barTop"].Fail("leaves the list of tab " + std::to_string(i) + " less than 100 pixels high");
        }
        r.ui->Scroll[i] = &BuildTab(panel, i, height, m, colors, r);
    }
    FitListsToWindow(dock, panel, m, r);
    panel.SetActive(false);
    return panel;
}

void BindMenuButtons(GameObject& canvas, const SceneData& game, SceneRefs& r) {
    GameObject* buttons = canvas.Find("MenuButton");
    if (!buttons) {
        throw SceneDataError("the scene has no Canvas/MenuButton for the menu");
    }
    UIManager* ui = r.ui;
    for (std::size_t i = 0; i < buttons->childCount(); ++i) {
        GameObject* button = &buttons->child(i);
        if (auto* click = button->GetComponent<engine::Button>()) {
            click->onClick.AddListener([ui, button] { ui->OpenMenu(*button); });
        }
    }
    // The tab buttons are painted back to the colour they were built in.
    r.ui->UnSelectColor = game["colors"]["menuButton"].Color();
}

void BuildHome(engine::Scene& scene, GameObject& canvas, const SceneData& menu, SceneRefs& r) {
    const SceneData home = menu["home"];
    const SceneData colors = menu["colors"];
    const SceneData estate = home["estate"];
    GameObject& house = scene.CreateObject("Home");
    house.transform().SetLocalPosition(estate["position"].Vec3());
    auto& renderer = house.AddComponent<engine::MeshRenderer>();
    renderer.mesh = "SceneryEstate";
    auto look = MakeMaterial("Standard", estate["house"].Color(), "Estate");
    look->SetColor("_GroundColor", estate["lawn"].Color());
    look->SetColor("_RoofColor", estate["roof"].Color());
    look->SetColor("_PoolColor", estate["pool"].Color());
    renderer.SetSharedMaterial(look);
    house.SetActive(false);
    r.ui->Home = &house;
    r.ui->World = &Required(scene, "World");

    const SceneData c = home["PrestigeConverter"];
    GameObject& converter = canvas.AddChild("PrestigeConverter");
    if (GameObject* dock = canvas.Find("MenuDock")) {
        converter.transform().SetSiblingIndex(dock->transform().GetSiblingIndex());
    }
    PlaceRect(converter.transform(), c);
    engine::Image& image = AddImage(converter, colors["prestigeNormal"].Color(), 44);
    image.raycastTarget = true;
    converter.AddComponent<engine::Button>().targetGraphic = &image;
    auto& shadow = converter.AddComponent<engine::Shadow>();
    shadow.effectColor = colors["prestigeShadow"].Color();
    shadow.effectDistance = c["shadow"].Vec2();
    AddText(Stretched(converter, "Label"), c["fontSize"].Float(), colors["text"].Color(),
            strings::Text("home.reachLevel10"));
    converter.SetActive(false);
    if (GameObject* dock = canvas.Find("MenuDock")) {
        if (auto* fit = dock->GetComponent<MenuListFit>()) {
            fit->AddRider(converter);
        }
    }
    r.ui->PrestigeConverter = &converter;
    r.ui->PrestigeColor = colors["prestige"].Color();
}

} // namespace

void BuildMenuScene(engine::Scene& scene, const GameData& files, SceneRefs& r) {
    const SceneData menu = files.File("menu");
    const SceneData upgrades = files.File("upgrades");
    const SceneData game = files.File("game");
    GameObject& canvas = Required(scene, "Canvas");

    BuildHeader(canvas, menu, r);
    GameObject& panel = BuildPanel(canvas, menu, r);
    BindMenuButtons(canvas, game, r);
    BuildHome(scene, canvas, menu, r);

    GameObject& upgradeList = *r.tabLists[0];
    BuildUpgradeRows(upgradeList, upgrades, r);
    r.game->PanelMenu = &upgradeList;

    r.ui->Menu = &panel;
    r.ui->SelectColor = menu["colors"]["select"].Color();
    r.ui->Step = r.level->StepUI;
    r.ui->CanvasMenu = &canvas;
    // The menu holds the character still; a class-up makes it celebrate.
    if (auto* animator = r.game->Player ? r.game->Player->GetComponent<engine::Animator>() : nullptr) {
        animator->AddBoolState("Buy", "Buy");
        animator->AddBoolState("Idle", "Idle");
    }
}

} // namespace scenes
