#include "PlayRecord.h"

#include "core/ValueText.h"
#include "engine/PreferenceStore.h"
#include "save/SavedKeys.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace sim {

namespace {

// The saved game is looked at for the slower figures once a second of play.
constexpr std::int64_t kFramesBetweenLooks = 60;

// Rounds to a whole second before splitting, so a carry reaches every field: 3599.6 becomes 3600
// and reads 1:00:00. Hours are not wrapped into days.
std::string PlayClock(double seconds) {
    const long s = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Rounds to whole minutes first, then splits off days of 1440 minutes: 93600 s is 1560 minutes and
// reads 1d 02:00.
std::string WallClock(double seconds) {
    const long m = std::lround(seconds / 60);
    char text[32];
    std::snprintf(text, sizeof text, "%ldd %02ld:%02ld", m / 1440, m / 60 % 24, m % 60);
    return text;
}

// Joins the levels from `from` up to but not including `to`: {3, 0, 2} over 0 to 3 gives 3/0/2,
// and an empty range gives an empty text.
template <std::size_t N>
std::string Levels(const std::array<int, N>& levels, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) {
            text += '/';
        }
        text += std::to_string(levels[i]);
    }
    return text;
}

} // namespace

PlayWatcher::PlayWatcher(PlayRecord& record, const engine::PreferenceStore& store)
    : record_(record), store_(store) {}

int PlayWatcher::Int(std::string_view key) const {
    return store_.GetInt(key);
}

float PlayWatcher::Float(std::string_view key) const {
    return store_.GetFloat(key);
}

LevelLine PlayWatcher::Snapshot(double play, double wall) const {
    LevelLine line;
    line.run = run_;
    line.level = Int(keys::Level);
    line.playSeconds = play;
    line.wallSeconds = wall;
    line.money = Float(keys::Money);
    line.rubies = Int(keys::Ruby);
    line.influence = Int(keys::Influence);
    line.battlesWon = won_;
    line.battlesLost = lost_;
    for (std::size_t i = 0; i < kUpgradeItems.size(); ++i) {
        line.upgrades[i] = Int(keys::LevelItem(kUpgradeItems[i]));
    }
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        line.properties[i] = Int(keys::InfluenceLevel(kProperties[i]));
    }
    return line;
}

void PlayWatcher::BeginSession(double play, double wall) {
    SessionLine session;
    session.playStart = play;
    session.wallStart = wall;
    session.levelAtStart = Int(keys::Level);
    record_.sessions.push_back(session);
    rubies_ = Int(keys::Ruby);
    claimed_ = AchievementsClaimed();
    // A battle under way when the app closed starts again with the session.
    inBattle_ = Int(keys::CurrStep) == 9;
    battleLevel_ = Int(keys::Level);
}

void PlayWatcher::AfterFrame(double play, double wall) {
    const int level = Int(keys::Level);
    WatchBattle(level);
    // The first frame of the first session takes the level the game starts at.
    if (level != level_) {
        if (level < level_) {
            ++run_; // a restart for influence: a new run from its first level
        }
        level_ = level;
        record_.levels.push_back(Snapshot(play, wall));
    }
    const int rubies = Int(keys::Ruby);
    if (rubies < rubies_) {
        record_.sessions.back().rubiesSpent += rubies_ - rubies;
    }
    rubies_ = rubies;
    if (++frames_ % kFramesBetweenLooks == 0) {
        WatchAchievements(play);
    }
}

void PlayWatcher::WatchBattle(int level) {
    const bool inBattle = Int(keys::CurrStep) == 9;
    if (inBattle && !inBattle_) {
        battleLevel_ = level;
    } else if (!inBattle && inBattle_) {
        if (level > battleLevel_) {
            ++won_;
            losingStreak_ = 0;
        } else if (level == battleLevel_) {
            ++lost_;
            record_.longestLosingStreak = std::max(record_.longestLosingStreak, ++losingStreak_);
            if (run_ == 1 && level < kConverterLevel) {
                record_.longestLosingStreakToConverter =
                    std::max(record_.longestLosingStreakToConverter, losingStreak_);
            }
        }
    }
    inBattle_ = inBattle;
}

// The rewards claimed so far, over every achievement (each claim raises its level by one).
int PlayWatcher::AchievementsClaimed() const {
    int claimed = 0;
    for (std::string_view name : kAchievements) {
        claimed += Int(keys::AchievementLevel(name));
    }
    return claimed;
}

void PlayWatcher::WatchAchievements(double play) {
    const int claimedNow = AchievementsClaimed();
    if (claimedNow > claimed_) {
        record_.sessions.back().achievementsClaimed += claimedNow - claimed_;
        if (!record_.firstClaim) {
            record_.firstClaim = play;
            record_.firstClaimSession = record_.sessions.size();
        }
    }
    claimed_ = claimedNow;
    for (std::size_t i = 0; i < kAchievements.size(); ++i) {
        std::optional<double>& reached = record_.firstGoals[i];
        if (reached) {
            continue;
        }
        const std::string goal = keys::AchievementGoal(kAchievements[i]);
        const bool claimed = Int(keys::AchievementLevel(kAchievements[i])) > 0;
        if (claimed ||
            (store_.HasKey(goal) && Float(keys::AchievementState(kAchievements[i])) >= Float(goal))) {
            reached = play;
        }
    }
}

void PlayWatcher::EndSession(double play, double wall) {
    SessionLine& session = record_.sessions.back();
    session.playSeconds = play - session.playStart;
    session.levelAtEnd = Int(keys::Level);
    record_.end = Snapshot(play, wall);
}

void WriteTable(const PlayRecord& record, std::ostream& out) {
    out << "profile " << record.profile << ", seed " << record.seed << "\n";
    out << "upgrades: nbrbills/billsvalue/critical/headwear/shoes/accessories/scepter/jump"
           " + moneyrain/billsgun/multiplicator; properties in panel order\n";
    char line[512];
    std::snprintf(line, sizeof line, "%3s %5s %9s %9s %9s %6s %9s %4s %4s  %-26s %s\n", "run", "level",
                  "play", "wall", "money", "rubies", "influence", "won", "lost", "upgrades", "properties");
    out << line;
    auto write = [&](const LevelLine& l, const char* level) {
        const std::string upgrades = Levels(l.upgrades, 0, kMoneyItems) + " + " +
                                     Levels(l.upgrades, kMoneyItems, kUpgradeItems.size());
        std::snprintf(line, sizeof line, "%3d %5s %9s %9s %9s %6d %9d %4d %4d  %-26s %s\n", l.run, level,
                      PlayClock(l.playSeconds).c_str(), WallClock(l.wallSeconds).c_str(),
                      ValueText::Adapt(static_cast<float>(l.money)).c_str(), l.rubies, l.influence,
                      l.battlesWon, l.battlesLost, upgrades.c_str(),
                      Levels(l.properties, 0, kProperties.size()).c_str());
        out << line;
    };
    for (const LevelLine& l : record.levels) {
        write(l, std::to_string(l.level).c_str());
    }
    write(record.end, "end");

    int withRubies = 0;
    int claimed = 0;
    for (const SessionLine& s : record.sessions) {
        withRubies += s.rubiesSpent > 0 ? 1 : 0;
        claimed += s.achievementsClaimed;
    }
    out << "sessions: " << record.sessions.size() << ", " << withRubies << " of them spent rubies\n";
    out << "achievement rewards claimed: " << claimed;
    if (record.firstClaim) {
        out << ", the first in session " << record.firstClaimSession << " at "
            << PlayClock(*record.firstClaim);
    }
    out << "\nsession by session, rewards claimed/rubies spent:";
    for (const SessionLine& s : record.sessions) {
        out << " " << s.achievementsClaimed << "/" << s.rubiesSpent;
    }
    out << "\n";
    out << "longest run of boss battles lost in a row: " << record.longestLosingStreak << " ("
        << record.longestLosingStreakToConverter << " in the first run before level " << kConverterLevel
        << ")\n";
    out << "first goal of each achievement reached at (play):";
    for (std::size_t i = 0; i < kAchievements.size(); ++i) {
        const auto& at = record.firstGoals[i];
        out << " " << kAchievements[i] << " " << (at ? PlayClock(*at) : std::string("-"));
    }
    out << "\n";
}

// The header and the rows are built separately and must keep the same order: eleven fixed columns,
// then the upgrades, then the properties. The closing state of a record is not written, only its
// level lines.
void WriteCsv(const std::vector<PlayRecord>& records, std::ostream& out) {
    out << "profile,seed,run,level,play_seconds,wall_seconds,money,rubies,influence,battles_won,battles_lost";
    for (std::string_view item : kUpgradeItems) {
        out << "," << item;
    }
    for (std::string_view property : kProperties) {
        out << "," << property;
    }
    out << "\n";
    for (const PlayRecord& record : records) {
        for (const LevelLine& l : record.levels) {
            char figures[256];
            // Nine significant digits are enough to give back a float exactly, and the money was
            // read from the store as one.
            std::snprintf(figures, sizeof figures, "%s,%llu,%d,%d,%.3f,%.3f,%.9g,%d,%d,%d,%d",
                          record.profile.c_str(), static_cast<unsigned long long>(record.seed), l.run,
                          l.level, l.playSeconds, l.wallSeconds, l.money, l.rubies, l.influence, l.battlesWon,
                          l.battlesLost);
            out << figures;
            for (int level : l.upgrades) {
                out << "," << level;
            }
            for (int level : l.properties) {
                out << "," << level;
            }
            out << "\n";
        }
    }
}

} // namespace sim
