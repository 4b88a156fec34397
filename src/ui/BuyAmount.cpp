#include "ui/BuyAmount.h"

#include "engine/ui/Image.h"

void BuyAmount::Start() {
    Show(ChosenBuyAmount());
}

void BuyAmount::Choose(BuyChoice choice) {
    KeepBuyAmount(choice);
    Show(choice);
}

void BuyAmount::Show(BuyChoice choice) {
    for (std::size_t i = 0; i < backs.size(); ++i) {
        if (backs[i]) {
            backs[i]->color = i == static_cast<std::size_t>(choice) ? chosenColor : otherColor;
        }
    }
}
