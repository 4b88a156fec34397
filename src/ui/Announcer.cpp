#include "ui/Announcer.h"

#include "engine/Announcements.h"
#include "strings/Strings.h"

std::string_view SpokenKey(Spoken what) {
    switch (what) {
    case Spoken::StepPassed:
        return "stepPassed";
    case Spoken::BossBattle:
        return "bossBattle";
    case Spoken::SecondsLeft:
        return "secondsLeft";
    case Spoken::BattleWon:
        return "battleWon";
    case Spoken::BattleLost:
        return "battleLost";
    case Spoken::NewLevel:
        return "newLevel";
    case Spoken::OfflineReward:
        return "offlineReward";
    case Spoken::DailyGift:
        return "dailyGift";
    case Spoken::TutorialHint:
        return "tutorialHint";
    }
    return "";
}

const std::vector<Spoken>& AllSpoken() {
    static const std::vector<Spoken> all = {Spoken::StepPassed,    Spoken::BossBattle, Spoken::SecondsLeft,
                                            Spoken::BattleWon,     Spoken::BattleLost, Spoken::NewLevel,
                                            Spoken::OfflineReward, Spoken::DailyGift,  Spoken::TutorialHint};
    return all;
}

void Say(Spoken what, const SpokenValues& values) {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) {
        return;
    }
    const auto& texts = engine->State<SpokenTexts>().byKey;
    auto it = texts.find(SpokenKey(what));
    if (it == texts.end()) {
        return;
    }
    engine::Announce(strings::Text(it->second, values));
}
