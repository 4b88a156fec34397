#pragma once

// What the game tells a player who does not see the screen, as it happens: a step passed, a boss
// battle and its time, a battle won or lost, a new level, a reward waiting to be claimed, the
// tutorial's hints. data/access.json "announcements" names each sentence's key in the string tables,
// with %name placeholders; a scene without them (a small test scene) says nothing.

#include "engine/Engine.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class Spoken {
    StepPassed,
    BossBattle,
    SecondsLeft,
    BattleWon,
    BattleLost,
    NewLevel,
    OfflineReward,
    DailyGift,
    TutorialHint
};

// The string table's key of each event's sentence, by the event's key in the data ("stepPassed").
struct SpokenTexts : engine::EngineState {
    std::map<std::string, std::string, std::less<>> byKey;
};

// The data key of an event: "stepPassed", "bossBattle"...
std::string_view SpokenKey(Spoken what);
// Every event, for the data reader and its test.
const std::vector<Spoken>& AllSpoken();

using SpokenValues = std::vector<std::pair<std::string_view, std::string>>;

// Tells the running engine's front end (engine::Announce) the event's sentence in the language in
// use, its placeholders filled ("%step" by the value named "step").
void Say(Spoken what, const SpokenValues& values = {});
