#include "scenes/BoosterScene.h"

#include "core/Clicker.h"
#include "economy/BonusManager.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/TutoManager.h"

#include <array>
#include <string>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The buttons' names and order: scenario files, the shop and players' reports find them so.
constexpr std::array<const char*, 3> kBoosters = {"moneyRain", "billsGun", "multiplicator"};

float Positive(const SceneData& value) {
    const float v = value.Float();
    if (!(v > 0)) {
        value.Fail("expected a number above 0");
    }
    return v;
}

// The booster's picture on its button: bills and texts placed and turned from the settings.
void BuildIcon(GameObject& button, const SceneData& pieces, Color textColor) {
    GameObject& icon = Stretched(button, "Icon");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const SceneData piece = pieces[i];
        GameObject& o =
            Widget(icon, "Piece" + std::to_string(i), piece["size"].Vec2(), piece["position"].Vec2());
        if (piece.Has("angle")) {
            o.transform().SetLocalEulerAngles({0, 0, piece["angle"].Float()});
        }
        if (piece.Has("text")) {
            AddText(o, Positive(piece["fontSize"]), textColor, piece["text"].String());
        } else {
            AddImage(o, Color::White(), 0, engine::Texture::Named(piece["sprite"].String()));
        }
    }
}

// A booster button: a round face that starts the booster, its picture (child 0), the stock or
// the time left in a pill under the face (child 1), and the cover shown while it cannot be
// pressed (child 2). The cover leaves the pill alone, so a running booster's time stays bright.
void BuildButton(GameObject& holder, const char* name, float top, const SceneData& data, SceneRefs& r) {
    const SceneData style = data["button"];
    const SceneData colors = data["colors"];
    const SceneData look = data["buttons"][name];
    const float face = Positive(style["face"]);
    const Vector2 pill = style["count"].Vec2();
    const float gap = style["countGap"].Float();

    GameObject& b = Widget(holder, name, {face, face}, {0, top - face / 2});
    engine::Image& back = AddImage(b, look["face"].Color(), face / 2);
    back.raycastTarget = true;
    auto& shadow = b.AddComponent<engine::Shadow>();
    shadow.effectColor = colors["shadow"].Color();
    shadow.effectDistance = {0, -6};
    auto& button = b.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    BonusManager* bonus = r.bonus;
    const std::string booster = name;
    button.onClick.AddListener([bonus, booster] { bonus->StartBonus(booster); });

    BuildIcon(b, look["icon"], colors["text"].Color());

    GameObject& count = Widget(b, "Count", pill, {0, -(face / 2 + gap + pill.y / 2)});
    AddImage(count, colors["count"].Color(), pill.y / 2);
    AddText(count, Positive(style["fontSize"]), colors["text"].Color(), "x0");

    GameObject& cover = Stretched(b, "Cover");
    AddImage(cover, colors["cover"].Color(), face / 2);
    cover.SetActive(false);
}

void BuildButtons(const SceneData& data, SceneRefs& r) {
    // The clicker throws into the floating values' layer; the buttons go on the canvas around it.
    GameObject& canvas = r.clicker->Canvas->transform().parent()->gameObject();
    GameObject& holder = canvas.AddChild("Bonus");
    PlaceRect(holder.transform(), data["Bonus"]);
    // Under the tutorial's pointers, the panels and the curtains, which are drawn after them.
    if (GameObject* pointers = canvas.Find("Tuto")) {
        holder.transform().SetSiblingIndex(pointers->transform().GetSiblingIndex());
    }
    const SceneData style = data["button"];
    const float step = Positive(style["face"]) + style["countGap"].Float() + style["count"].Vec2().y +
                       style["spacing"].Float();
    float top = holder.transform().sizeDelta().y / 2;
    for (const char* name : kBoosters) {
        BuildButton(holder, name, top, data, r);
        top -= step;
    }
    r.bonus->Bonus = &holder;
}

// A particle system that throws bills: drawn with the bill material the money thrower turns gold.
engine::ParticleSystem& AddBills(GameObject& o, const SceneData& fx, SceneRefs& r) {
    engine::ParticleSystem& particles = AddParticles(o, fx, Color::White());
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.mesh = "Bill";
    renderer.SetSharedMaterial(r.clicker->billMat);
    return particles;
}

GameObject& EffectsHolder(SceneRefs& r) {
    return r.clicker->MoneyThrow->transform().parent()->gameObject();
}

// Bills falling from above the top of the screen, in three layers: the system itself and two
// children, nearer and farther, each placed at its own point of the world.
void BuildMoneyRain(const SceneData& fx, SceneRefs& r) {
    GameObject& rain = EffectsHolder(r).AddChild("MoneyRain");
    rain.transform().SetLocalPosition(fx["position"].Vec3());
    rain.transform().SetLocalEulerAngles(fx["euler"].Vec3());
    AddBills(rain, fx, r);
    const SceneData layers = fx["layers"].AtLeast(2);
    for (std::size_t i = 0; i < 2; ++i) {
        const SceneData l = layers[i];
        GameObject& layer = rain.AddChild(l["name"].String());
        layer.transform().SetPosition(l["position"].Vec3());
        AddBills(layer, l, r);
    }
    rain.SetActive(false);
    r.bonus->MoneyRain = &rain;
}

// Bills fired from the character's hands; they fly only while the player holds the screen.
void BuildBillsGun(const SceneData& fx, SceneRefs& r) {
    GameObject& gun = EffectsHolder(r).AddChild("BillsGun");
    const SceneData hands = fx["hands"].AtLeast(1);
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const SceneData h = hands[i];
        GameObject& hand = gun.AddChild(h["name"].String());
        hand.transform().SetLocalPosition(h["position"].Vec3());
        hand.transform().SetLocalEulerAngles(h["euler"].Vec3());
        AddBills(hand, fx, r).playOnAwake = false;
    }
    gun.SetActive(false);
    r.bonus->BillsGun = &gun;
}

} // namespace

void BuildBoosterScene(const SceneData& data, SceneRefs& r) {
    BuildButtons(data, r);
    const SceneData effects = data["effects"];
    BuildMoneyRain(effects["moneyRain"], r);
    BuildBillsGun(effects["billsGun"], r);
}

} // namespace scenes
