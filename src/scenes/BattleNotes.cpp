#include "scenes/BattleNotes.h"

#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/RetryHint.h"
#include "ui/UIManager.h"

namespace scenes {

using engine::GameObject;

namespace {

void BuildWinReward(GameObject& holder, const SceneData& ui, const SceneData& colors, SceneRefs& r) {
    const SceneData s = ui["WinReward"];
    GameObject& reward = Placed(holder, "WinReward", s);
    // The amount is written when the level is won.
    AddText(reward, s["fontSize"].Float(), colors["levelFill"].Color());
    AddShowAnimator(reward, s["showFor"].Float());
    r.ui->WinReward = &reward;
}

void BuildRetryHint(GameObject& holder, const SceneData& ui, const SceneData& colors) {
    const SceneData s = ui["RetryHint"];
    GameObject& note = Placed(holder, "RetryHint", s);
    // A note of ours: a touch on it throws no money.
    note.AddComponent<engine::ClaimsTouches>();
    AddImage(note, colors["note"].Color(), s["size"].Vec2().y / 2).raycastTarget = true;
    GameObject& words = Stretched(note, "Words");
    words.transform().SetSizeDelta({-2 * s["padding"].Float(), 0});
    engine::Text& text = AddText(words, s["fontSize"].Float(), colors["text"].Color(), s["text"].Shown());
    text.wrap = true;
    text.bestFit = true;
    text.minFontSize = s["fontSize"].Float() * 0.8f;
    note.SetActive(false);
    holder.AddComponent<RetryHint>().note = &note;
}

} // namespace

void BuildBattleNotes(GameObject& canvas, const SceneData& game, SceneRefs& r) {
    const SceneData ui = game["ui"];
    const SceneData colors = game["colors"];
    GameObject& holder = Stretched(canvas, "BattleNotes");
    BuildWinReward(holder, ui, colors, r);
    BuildRetryHint(holder, ui, colors);
}

} // namespace scenes
