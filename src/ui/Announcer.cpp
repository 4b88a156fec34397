#include "ui/Announcer.h"

#include "engine/Announcements.h"

std::string_view SpokenKey(Spoken what) {
    switch (what) {
    case Spoken::StepPassed:
        return "stepPassed";
    case Spoken::BossBattle:
        return "bossBattle";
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
    static const std::vector<Spoken> all = {Spoken::StepPassed, Spoken::BossBattle,  Spoken::BattleWon,
                                            Spoken::BattleLost, Spoken::NewLevel,    Spoken::OfflineReward,
                                            Spoken::DailyGift,  Spoken::TutorialHint};
    return all;
}

std::string SpokenSentence(std::string_view text, const SpokenValues& values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        if (text[at] == '%') {
            // The longest name that matches, so "%steps" is not "%step" and an "s".
            std::size_t best = 0;
            const std::string* value = nullptr;
            for (const auto& [name, shown] : values) {
                if (name.size() > best && text.substr(at + 1, name.size()) == name) {
                    best = name.size();
                    value = &shown;
                }
            }
            if (value) {
                out += *value;
                at += 1 + best;
                replaced = true;
            }
        }
        if (!replaced) {
            out += text[at++];
        }
    }
    return out;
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
    engine::Announce(SpokenSentence(it->second, values));
}
