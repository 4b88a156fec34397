#pragma once

// What the game tells a player who does not see the screen, as it happens: a step passed, a boss
// battle and its time, a battle won or lost, a new level, a reward waiting to be claimed. The
// sentences are data (data/access.json "announcements"), with %name placeholders; a scene without
// them (a small test scene) says nothing.

#include "engine/Engine.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class Spoken {
    StepPassed,
    BossBattle,
    BattleWon,
    BattleLost,
    NewLevel,
    OfflineReward,
    DailyGift,
    TutorialHint
};

// The sentence for each event, by its key in the data ("stepPassed").
struct SpokenTexts : engine::EngineState {
    std::map<std::string, std::string, std::less<>> byKey;
};

// The data key of an event: "stepPassed", "bossBattle"...
std::string_view SpokenKey(Spoken what);
// Every event, for the data reader and its test.
const std::vector<Spoken>& AllSpoken();

using SpokenValues = std::vector<std::pair<std::string_view, std::string>>;

// The event's sentence with its placeholders filled in ("%step" by the value named "step").
std::string SpokenSentence(std::string_view text, const SpokenValues& values);
// Tells the running engine's front end (engine::Announce).
void Say(Spoken what, const SpokenValues& values = {});
