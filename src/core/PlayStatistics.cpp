#include "core/PlayStatistics.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/WeakRef.h"
#include "save/SavedKeys.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

using engine::Prefs;

namespace {

struct StatKey {
    Stat stat;
    keys::Key key;
    bool best; // the largest value seen, not a sum
};

constexpr std::array<StatKey, kStatCount> kStatKeys = {{
    {Stat::SecondsPlayed, keys::StatsSecondsPlayed, false},
    {Stat::TapThrows, keys::StatsTapThrows, false},
    {Stat::DanceMoves, keys::StatsDanceMoves, false},
    {Stat::MoneyEarned, keys::StatsMoneyEarned, false},
    {Stat::BestThrow, keys::StatsBestThrow, true},
    {Stat::BossWon, keys::StatsBossWon, false},
    {Stat::BossLost, keys::StatsBossLost, false},
    {Stat::Restarts, keys::StatsRestarts, false},
    {Stat::InfluenceEarned, keys::StatsInfluenceEarned, false},
    {Stat::RubiesEarned, keys::StatsRubiesEarned, false},
    {Stat::RubiesSpent, keys::StatsRubiesSpent, false},
}};

const StatKey& KeyOf(Stat stat) {
    return kStatKeys[static_cast<std::size_t>(stat)];
}

engine::WeakRef<PlayStatistics>& Registered() {
    static engine::WeakRef<PlayStatistics> current;
    return current;
}

// What a key of its kind holds of a value: whole and within an int, or within a finite float.
void Put(const keys::Key& key, double value) {
    if (key.kind == keys::PreferenceKind::Int) {
        Prefs::SetInt(key,
                      static_cast<int>(std::clamp(std::floor(value), 0.0, static_cast<double>(INT_MAX))));
    } else {
        Prefs::SetFloat(key, static_cast<float>(std::clamp(value, 0.0, static_cast<double>(FLT_MAX))));
    }
}

} // namespace

PlayStatistics* PlayStatistics::Current() {
    return Registered().Get();
}

void PlayStatistics::CountTapThrow() {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::TapThrows, 1);
    }
}

void PlayStatistics::CountDanceMove() {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::DanceMoves, 1);
    }
}

void PlayStatistics::CountThrow(float value) {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::BestThrow, value);
    }
}

void PlayStatistics::CountMoneyEarned(float amount) {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::MoneyEarned, amount);
    }
}

void PlayStatistics::CountBossBattle(bool won) {
    if (PlayStatistics* s = Current()) {
        s->Add(won ? Stat::BossWon : Stat::BossLost, 1);
    }
}

void PlayStatistics::CountRestart(int influenceEarned) {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::Restarts, 1);
        s->Add(Stat::InfluenceEarned, influenceEarned);
    }
}

void PlayStatistics::CountRubiesEarned(int rubies) {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::RubiesEarned, rubies);
    }
}

void PlayStatistics::CountRubiesSpent(int rubies) {
    if (PlayStatistics* s = Current()) {
        s->Add(Stat::RubiesSpent, rubies);
    }
}

void PlayStatistics::Add(Stat stat, double amount) {
    // Nothing counts less than nothing; a value that is not a number counts as none.
    if (!(amount > 0)) {
        return;
    }
    double& value = values_[static_cast<std::size_t>(stat)];
    value = KeyOf(stat).best ? std::max(value, amount) : value + amount;
}

void PlayStatistics::Awake() {
    Registered() = engine::WeakRef<PlayStatistics>(this);
    Load();
    engine::WeakRef<PlayStatistics> self(this);
    flushWriter_ = Prefs::Store().AddFlushWriter([self] {
        if (PlayStatistics* s = self.Get()) {
            s->Write();
        }
    });
}

void PlayStatistics::Load() {
    for (const StatKey& k : kStatKeys) {
        const double saved = k.key.kind == keys::PreferenceKind::Int
                                 ? static_cast<double>(Prefs::GetInt(k.key))
                                 : static_cast<double>(Prefs::GetFloat(k.key));
        // A damaged or hand-written negative count starts again from nothing.
        values_[static_cast<std::size_t>(k.stat)] = std::isfinite(saved) && saved > 0 ? saved : 0;
    }
}

void PlayStatistics::Update() {
    const engine::Engine* running = engine::Engine::TryCurrent();
    if (running && running->applicationPaused()) {
        return;
    }
    Add(Stat::SecondsPlayed, engine::Time::unscaledDeltaTime());
}

void PlayStatistics::OnApplicationPause(bool paused) {
    if (paused) {
        Write();
    }
}

void PlayStatistics::OnDestroy() {
    // Nothing is written on the way out: the app's closing is a pause first, and a scene goes
    // otherwise when the saved game is replaced, which these counts belong to.
    flushWriter_ = {};
}

void PlayStatistics::Write() const {
    for (const StatKey& k : kStatKeys) {
        const double value = values_[static_cast<std::size_t>(k.stat)];
        // A count never written stays out of the save, as the rules' keys do until they count.
        if (value > 0 || Prefs::HasKey(k.key)) {
            Put(k.key, value);
        }
    }
}
