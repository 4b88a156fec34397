#pragma once

// What a simulated play measured: one line per level reached, one per session, and the figures
// the balance is judged by. The watcher reads the saved game after every frame to fill it; it is
// the measuring tape, not the player (who reads only the screen).

#include "save/SavedKeys.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace sim {

// The saved game's names the record reads: the upgrade items (money items first), the
// properties in the order of their panel on the home view, the achievements.
using keys::kAchievements;
using keys::kProperties;
using keys::kUpgradeItems;
inline constexpr std::size_t kMoneyItems = keys::kMoneyItems.size();

// The level from which the influence converter is offered.
inline constexpr int kConverterLevel = 10;

struct LevelLine {
    // 1 for the first run; one more after each restart for influence.
    int run = 1;
    int level = 1;
    double playSeconds = 0;
    // Since the first start, time away included.
    double wallSeconds = 0;
    double money = 0;
    int rubies = 0;
    int influence = 0;
    int battlesWon = 0;
    int battlesLost = 0;
    std::array<int, kUpgradeItems.size()> upgrades{};
    std::array<int, kProperties.size()> properties{};
};

struct SessionLine {
    double playStart = 0;
    double wallStart = 0;
    double playSeconds = 0;
    int levelAtStart = 0;
    int levelAtEnd = 0;
    int rubiesSpent = 0;
    // Achievement rewards claimed in the session.
    int achievementsClaimed = 0;
};

struct PlayRecord {
    std::string profile;
    std::uint64_t seed = 0;
    std::vector<LevelLine> levels;
    std::vector<SessionLine> sessions;
    // The state when the play stopped.
    LevelLine end;
    int longestLosingStreak = 0;
    // The same in the first run, before the converter's level.
    int longestLosingStreakToConverter = 0;
    // Seconds of play at which each achievement's first goal was reached (kAchievements order).
    std::array<std::optional<double>, kAchievements.size()> firstGoals{};
    // The first achievement reward claimed: seconds of play, and in which session (1 for the first).
    std::optional<double> firstClaim;
    std::size_t firstClaimSession = 0;
};

class PlayWatcher {
public:
    PlayWatcher(PlayRecord& record, const engine::PreferenceStore& store);

    // A session begins at these clocks (seconds of play so far, seconds since the first start).
    void BeginSession(double play, double wall);
    // After each frame of the session.
    void AfterFrame(double play, double wall);
    void EndSession(double play, double wall);

private:
    LevelLine Snapshot(double play, double wall) const;
    void WatchBattle(int level);
    void WatchAchievements(double play);
    int AchievementsClaimed() const;
    int Int(std::string_view key) const;
    float Float(std::string_view key) const;

    PlayRecord& record_;
    const engine::PreferenceStore& store_;
    int level_ = 0;
    int run_ = 1;
    bool inBattle_ = false;
    int battleLevel_ = 0;
    int won_ = 0;
    int lost_ = 0;
    int losingStreak_ = 0;
    int rubies_ = 0;
    int claimed_ = 0;
    std::int64_t frames_ = 0;
};

// The table as text, for people.
void WriteTable(const PlayRecord& record, std::ostream& out);
// The same lines as comma-separated values, one column per figure, for spreadsheets.
void WriteCsv(const std::vector<PlayRecord>& records, std::ostream& out);

} // namespace sim
