#include "scenes/PopupScene.h"

#include "components/FadeAway.h"
#include "core/GameManager.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/UIManager.h"

#include <functional>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A dark chip with an icon at its left and a centred text named `textName`: the amounts and the
// gift's rubies.
engine::Text& Chip(GameObject& card, const char* name, const char* textName, const SceneData& s, Color colour,
                   const SceneData& colors) {
    GameObject& chip = Placed(card, name, s);
    const Vector2 size = s["size"].Vec2();
    AddImage(chip, colors["chip"].Color(), size.y / 2);
    const float icon = s["iconSize"].Float();
    // The icon sits 20 in from the chip's left end, measured from the chip's centre. With a chip
    // 400 wide and an icon of 80, x is -200 + 40 + 20 = -140, so the icon covers -180 to -100.
    AddImage(Widget(chip, "Icon", {icon, icon}, {-size.x / 2 + icon / 2 + 20, 0}), Color::White(), 0,
             engine::Texture::Named(s["icon"].String()));
    // The icon's room is taken off both sides, which keeps the text centred on the chip and clear
    // of the icon: 400 - 2 * 80 - 40 leaves 200, from -100 to 100.
    GameObject& text = Widget(chip, textName, {size.x - 2 * icon - 40, size.y});
    return AddText(text, s["fontSize"].Float(), colour, s.Has("text") ? s["text"].String() : std::string());
}

// Plain pointers into the tree built under the canvas; they own nothing, and the struct can be
// dropped once the controller has its copies.
struct Popup {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Text* amount = nullptr;
};

// A pop-up over the whole screen: a dimmed backdrop that keeps touches from the buttons under it,
// a card with a gold edge, its title, a glowing picture, the reward line, the amount and the claim
// button, which calls `claim`.
Popup BuildPopup(GameObject& canvas, const char* name, const SceneData& data, std::function<void()> claim) {
    const SceneData colors = data["colors"];
    const SceneData own = data[name];
    Popup p;
    p.root = &Stretched(canvas, name);
    AddImage(*p.root, colors["dim"].Color()).raycastTarget = true;
    GameObject& edge = Placed(*p.root, "Edge", data["card"]);
    const float border = data["edge"].Float();
    edge.transform().SetSizeDelta(data["card"]["size"].Vec2() + Vector2{2 * border, 2 * border});
    AddImage(edge, colors["cardEdge"].Color(), 56 + border);
    p.card = &Placed(*p.root, "Card", data["card"]);
    AddImage(*p.card, colors["card"].Color(), 56).raycastTarget = true;

    const SceneData title = data["title"];
    AddText(Placed(*p.card, "Title", title), title["fontSize"].Float(), colors["title"].Color(),
            own["title"].Shown());
    AddImage(Placed(*p.card, "Glow", data["glow"]), colors["glow"].Color(), 0,
             engine::Texture::Named("Glow"));
    AddImage(Placed(*p.card, "Icon", data["icon"]), Color::White(), 0,
             engine::Texture::Named(own["icon"].String()));
    const SceneData line = data["rewardText"];
    p.rewardText =
        &AddText(Placed(*p.card, "RewardText", line), line["fontSize"].Float(), colors["text"].Color(),
                 own.Has("rewardText") ? own["rewardText"].Shown() : std::string());
    p.amount = &Chip(*p.card, "AmountChip", "Amount", data["amount"], colors["amount"].Color(), colors);

    const SceneData c = data["claim"];
    engine::Button& button = AddButton(*p.card, "Claim", c, colors["claim"].Color(), c["text"].Shown(),
                                       c["fontSize"].Float(), colors["text"].Color());
    button.onClick.AddListener(std::move(claim));
    p.root->SetActive(false);
    return p;
}

// The burst a claim spawns in the middle of the canvas: a glow that flashes and fades, and coins
// flying out of it.
std::unique_ptr<GameObject> ClaimEffect(const SceneData& data) {
    const SceneData fx = data["ClaimFX"];
    auto effect = GameObject::CreateTemplate("ClaimFX");
    effect->transform().MakeRect();
    GameObject& glow = Widget(*effect, "Glow", fx["glow"].Vec2());
    AddImage(glow, data["colors"]["glow"].Color(), 0, engine::Texture::Named("Glow"));
    auto& fade = glow.AddComponent<FadeAway>();
    fade.fadeAfter = fx["fadeAfter"].Float();
    fade.fadeFor = fx["fadeFor"].Float();
    GameObject& coins = effect->AddChild("Coins");
    coins.transform().MakeRect();
    AddParticles(coins, fx["coins"], data["colors"]["burst"].Color());
    return effect;
}

} // namespace

void BuildPopups(engine::Scene& scene, GameObject& canvas, const GameData& files, SceneRefs& r) {
    const SceneData data = files.File("popups");
    UIManager* ui = r.ui;

    Popup daily = BuildPopup(canvas, "DailyReward", data, [ui] { ui->ClaimDailyReward(); });
    const SceneData note = data["DailyReward"]["note"];
    AddText(Placed(*daily.card, "Note", note), note["fontSize"].Float(), data["colors"]["dimText"].Color(),
            note["text"].Shown(), false);
    const SceneData away = data["DailyReward"]["backgroundAwaySeconds"];
    if (away.Float() < 0) {
        away.Fail("the time in the background before a return pays is 0 s or more");
    }
    r.game->backgroundAwaySeconds = away.Float();
    ui->DailyReward = daily.root;
    ui->RewardText = daily.rewardText;
    ui->amountReward = daily.amount;

    Popup gift = BuildPopup(canvas, "PremiumDailyReward", data, [ui] { ui->ClaimPremiumDailyReward(); });
    Chip(*gift.card, "Rubies", "Count", data["PremiumDailyReward"]["rubies"], data["colors"]["text"].Color(),
         data["colors"]);
    ui->PremiumDailyReward = gift.root;
    ui->premiumAmountReward = gift.amount;

    ui->ClaimFX = &scene.AddTemplate(ClaimEffect(data));
}

} // namespace scenes
