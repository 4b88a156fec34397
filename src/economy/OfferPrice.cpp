#include "economy/OfferPrice.h"

#include "economy/ShopManagert.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "rewards/InternetTimer.h"
#include "save/SavedKeys.h"

#include <string>

using engine::Prefs;

bool OfferPrice::Running() const {
    return Prefs::GetInt(keys::CountdownDone(variableName)) != 1;
}

void OfferPrice::Apply() {
    const bool running = Running();
    // A normal price of 25 gives 12 + 1 = 13 during the offer.
    const int price = running ? Halved(normalPrice) : normalPrice;
    if (row) {
        row->rubyNeed = price;
    }
    if (priceText && price != shownPrice_) {
        shownPrice_ = price;
        priceText->text = std::to_string(price);
    }
    if (WasPrice) {
        WasPrice->SetActive(running);
    }
    if (Ribbon) {
        Ribbon->SetActive(running);
    }
    if (running) {
        ShowTimeLeft();
    } else {
        // Over for good: nothing is left to follow.
        SetEnabled(false);
    }
}

void OfferPrice::ShowTimeLeft() {
    if (!timeText) {
        return;
    }
    const float left = Prefs::GetFloat(keys::TimeLeft(variableName));
    const long long seconds = InternetTimer::ShownSeconds(left);
    if (seconds != shown_) {
        shown_ = seconds;
        timeText->text = InternetTimer::Format(left);
    }
    if (left <= InternetTimer::kRedFrom) {
        timeText->color = red;
    }
}
