#include "scenes/ConverterScene.h"

#include "components/Bobbing.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/UIManager.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A pressable picture or panel: its image catches the finger and its button calls `click`.
engine::Button& Pressable(GameObject& o, engine::Image& image, std::function<void()> click) {
    image.raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    button.onClick.AddListener(std::move(click));
    return button;
}

// Child 1 of the card: the caption, the influence picture and the amount (its child 2, whose child
// 0 is the amount text the menu controller writes).
void BuildGain(GameObject& card, const SceneData& data, const SceneData& colors) {
    GameObject& gain = Placed(card, "Gain", data["gain"]);
    const SceneData caption = data["caption"];
    AddText(Placed(gain, "Caption", caption), caption["fontSize"].Float(), colors["dimText"].Color(),
            caption["text"].Shown(), false);
    AddImage(Placed(gain, "Icon", data["icon"]), Color::White(), 0, engine::Texture::Named("Influence"));
    const SceneData amount = data["amount"];
    GameObject& chip = Placed(gain, "AmountChip", amount);
    AddImage(chip, colors["chip"].Color(), amount["size"].Vec2().y / 2);
    AddText(Stretched(chip, "Amount"), amount["fontSize"].Float(), colors["amount"].Color(), "2");
}

// Child 2 of the card: the confirm button, with its own pointer as child 0 and its label after it.
void BuildConfirm(GameObject& card, const SceneData& data, const SceneData& colors, UIManager* ui) {
    const SceneData c = data["confirm"];
    GameObject& confirm = Placed(card, "Confirm", c);
    engine::Image& back = AddImage(confirm, colors["confirm"].Color(), c["size"].Vec2().y / 2);
    Pressable(confirm, back, [ui] { ui->ResetGameCompletely(); });
    const SceneData p = data["confirmPointer"];
    GameObject& pointer = Widget(confirm, "Pointer", p["size"].Vec2(), p["position"].Vec2());
    AddImage(pointer, Color::White(), 0, engine::Texture::Named(p["sprite"].String()));
    auto& bob = pointer.AddComponent<Bobbing>();
    bob.offset = p["bob"].Vec2();
    bob.cyclesPerSecond = p["cyclesPerSecond"].Float();
    AddText(Stretched(confirm, "Label"), c["fontSize"].Float(), colors["confirmText"].Color(),
            c["text"].Shown(), false);
}

} // namespace

void BuildConverter(GameObject& canvas, const GameData& files, SceneRefs& r) {
    const SceneData data = files.File("converter");
    const SceneData colors = data["colors"];
    GameObject& panel = Stretched(canvas, "InfluenceConverter");
    // Built after the rest of the canvas, so over the home view, the menu buttons and the shop's
    // offer; the tutorial's pointers are moved over it once they are built.
    AddImage(panel, colors["dim"].Color()).raycastTarget = true;
    // Child 0: what is drawn behind the card, a glow and the card's coloured edge.
    GameObject& backing = Stretched(panel, "Backing");
    AddImage(Placed(backing, "Rays", data["rays"]), colors["rays"].Color(), 0,
             engine::Texture::Named("Glow"));
    const float border = data["edge"].Float();
    GameObject& edge = Placed(backing, "Edge", data["card"]);
    edge.transform().SetSizeDelta(data["card"]["size"].Vec2() + Vector2{2 * border, 2 * border});
    AddImage(edge, colors["cardEdge"].Color(), 56 + border);

    GameObject& card = Placed(panel, "Card", data["card"]);
    AddImage(card, colors["card"].Color(), 56).raycastTarget = true;
    const SceneData title = data["title"];
    AddText(Placed(card, "Title", title), title["fontSize"].Float(), colors["title"].Color(),
            title["text"].Shown());
    BuildGain(card, data, colors);
    UIManager* ui = r.ui;
    BuildConfirm(card, data, colors, ui);
    const SceneData keeps = data["keeps"];
    AddText(Placed(card, "Keeps", keeps), keeps["fontSize"].Float(), colors["dimText"].Color(),
            keeps["text"].Shown(), false)
        .wrap = true;
    GameObject& close = Placed(card, "Close", data["close"]);
    engine::Image& cross = AddImage(close, colors["close"].Color(), 0, engine::Texture::Named("Cross"));
    Pressable(close, cross, [ui] { ui->CloseInfluenceConverter(); });

    panel.SetActive(false);
    ui->InfluenceConverter = &panel;
    if (auto* button =
            ui->PrestigeConverter ? ui->PrestigeConverter->GetComponent<engine::Button>() : nullptr) {
        button->onClick.AddListener([ui] { ui->OpenInfluenceConverter(); });
    }
}

} // namespace scenes
