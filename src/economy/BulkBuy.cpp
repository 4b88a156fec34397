#include "economy/BulkBuy.h"

#include "components/LongClickButton.h"
#include "economy/UpgradeManger.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"

namespace {

// The tutorial stage of the upgrade lesson: its first buy moves the lesson on.
constexpr int kUpgradeLessonStage = 5;

// Whether a single press on the row's buy button would be taken now.
bool TakesAPress(const UpgradeManger& row) {
    if (!row.gameObject().activeInHierarchy() || !row.priceText) {
        return false;
    }
    const engine::GameObject* button = row.priceText->gameObject().parent();
    const auto* hold = button ? button->GetComponent<LongClickButton>() : nullptr;
    return hold && hold->interactible && button->activeInHierarchy();
}

} // namespace

BuyChoice ChosenBuyAmount() {
    switch (engine::Prefs::GetInt(keys::BuyAmount)) {
    case static_cast<int>(BuyChoice::Ten):
        return BuyChoice::Ten;
    case static_cast<int>(BuyChoice::Max):
        return BuyChoice::Max;
    default:
        return BuyChoice::One;
    }
}

void KeepBuyAmount(BuyChoice choice) {
    engine::Prefs::SetInt(keys::BuyAmount, static_cast<int>(choice));
}

int MostLevels(BuyChoice choice) {
    switch (choice) {
    case BuyChoice::Ten:
        return 10;
    case BuyChoice::Max:
        return kMostLevelsAtOnce;
    case BuyChoice::One:
        break;
    }
    return 1;
}

int BuyChosenAmount(UpgradeManger& row) {
    const bool inLesson = engine::Prefs::GetInt(keys::TutoUI) == kUpgradeLessonStage;
    return BuyLevels(row, inLesson ? 1 : MostLevels(ChosenBuyAmount()));
}

int BuyLevels(UpgradeManger& row, int most) {
    int bought = 0;
    while (bought < most && (bought == 0 || TakesAPress(row))) {
        const int before = row.levelItem;
        const float price = row.price;
        row.Upgrade();
        // A press the row did not take (nothing to pay with) ends the run as it ends a player's.
        if (row.levelItem == before && row.price == price) {
            break;
        }
        ++bought;
    }
    return bought;
}
