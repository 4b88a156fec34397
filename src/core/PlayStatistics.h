#pragma once

// The player's statistics: time played in the foreground, taps that threw, dance moves, money
// earned, the best single throw, boss battles won and lost, restarts for influence, influence
// earned, rubies earned and spent. They sit beside the rules: the rules' code tells the one in the
// scene what happened (the static Count... calls, which do nothing when the scene has none), and
// nothing of the rules reads them.
//
// Kept in saved keys of their own (keys::Stats...), counted from the version that brought them.
// They are held in memory and put in the store only as it flushes anyway (a flush writer), as the
// app goes to the background and as the scene goes: writing them never makes the store flush, nor
// changes when the rules' keys reach permanent storage.
//
// Amounts of money are summed in a double and kept in the wallet's own 32-bit float key: each
// amount is a float the wallet took, the list shows three digits, and a float's seven hold any
// total a player reaches; a total past the largest float stays at it.

#include "engine/Component.h"
#include "engine/PreferenceStore.h"

#include <array>
#include <cstddef>

enum class Stat : std::size_t {
    SecondsPlayed,
    TapThrows,
    DanceMoves,
    MoneyEarned,
    BestThrow,
    BossWon,
    BossLost,
    Restarts,
    InfluenceEarned,
    RubiesEarned,
    RubiesSpent,
};
inline constexpr std::size_t kStatCount = static_cast<std::size_t>(Stat::RubiesSpent) + 1;

class PlayStatistics : public engine::Component {
public:
    // The one in the running scene; null when there is none (partial scenes, tests), silently.
    static PlayStatistics* Current();

    static void CountTapThrow();
    static void CountDanceMove();
    // A throw of this value (taps, swipes, the bills gun, the money rain; not the cups).
    static void CountThrow(float value);
    // An amount added to the wallet.
    static void CountMoneyEarned(float amount);
    static void CountBossBattle(bool won);
    static void CountRestart(int influenceEarned);
    static void CountRubiesEarned(int rubies);
    static void CountRubiesSpent(int rubies);

    double Value(Stat stat) const { return values_[static_cast<std::size_t>(stat)]; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    std::string_view TypeName() const override { return "PlayStatistics"; }

private:
    void Add(Stat stat, double amount);
    void Load();
    void Write() const;

    std::array<double, kStatCount> values_{};
    engine::PreferenceStore::FlushWriter flushWriter_;
};
