#include "ui/BulkPriceLine.h"

#include "strings/Strings.h"

#include "core/ValueText.h"
#include "economy/BulkBuy.h"
#include "economy/LevelsPlan.h"
#include "economy/UpgradeManger.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"

using engine::Prefs;

namespace {

// Everything the line depends on, as one text: it is cheap beside working out the plan.
std::string StateOf(const UpgradeManger& row) {
    return std::to_string(static_cast<int>(ChosenBuyAmount())) + '|' +
           std::to_string(Prefs::GetFloat(keys::Money)) + '|' + std::to_string(Prefs::GetInt(keys::Ruby)) +
           '|' + std::to_string(Prefs::GetInt(keys::LevelItem(row.variableName))) + '|' +
           std::to_string(Prefs::GetFloat(keys::PriceItem(row.variableName))) + '|' +
           std::to_string(Prefs::GetFloat(keys::ItemValue(row.variableName))) + '|' +
           std::to_string(Prefs::GetFloat(keys::InfluenceMultiplierICost)) + '|' +
           std::to_string(Prefs::GetInt(keys::MultN));
}

} // namespace

void BulkPriceLine::LateUpdate() {
    if (!row || !text) {
        return;
    }
    std::string state = StateOf(*row);
    if (state != shownFor_) {
        text->text = Compose();
        shownFor_ = std::move(state);
    }
}

std::string BulkPriceLine::Compose() const {
    const BuyChoice choice = ChosenBuyAmount();
    // MAX shows what the wallet pays for now; short of one level, the next level's price.
    LevelsPlan plan = PlanLevels(*row, MostLevels(choice), choice == BuyChoice::Max);
    if (plan.levels == 0) {
        plan = PlanLevels(*row, 1, false);
    }
    if (plan.levels == 0) {
        return {}; // a finished ruby item: its button says "MAX"
    }
    const std::string price = ValueText::Adapt(plan.total);
    const char* form = !row->isBonus     ? "upgrade.bulk.money"
                       : plan.total == 1 ? "upgrade.bulk.ruby"
                                         : "upgrade.bulk.rubies";
    return strings::Text(form, {{"levels", std::to_string(plan.levels)},
                                {"price", price},
                                {"value", row->DescriptionOf(plan.valueAfter, plan.multNAfter)}});
}
