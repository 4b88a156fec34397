/*
 * Plays the requested hours as a loop of sessions on one preference store, which outlives the game
 * built for each of them. Two clocks run side by side: `played` grows only by the frames a session
 * ran, while `wall` also takes in the time away and decides when the loop ends. The player's
 * memory and random generator carry over from session to session. A game that does not start, or a
 * save that cannot be flushed, ends the play with a message instead of the record.
 */
#include "SimulatedPlay.h"

#include "NetworkTime.h"
#include "SimDevice.h"
#include "SimulatedPlayer.h"

#include "core/LaunchOptions.h"
#include "engine/FilePreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "scenes/GameScenes.h"

#include <chrono>
#include <random>

namespace sim {

namespace {

// The simulated wall clock starts here (mid-month, so a play of a few days sees no month change,
// which is when the daily gift comes).
constexpr std::chrono::sys_days kFirstDay = std::chrono::year{2025} / std::chrono::June / 15;
constexpr std::chrono::hours kFirstHour{9};

// The cast drops the fraction of a second: 90.7 gives 09:01:30 on the first day.
std::string NetworkTimeAt(double wallSeconds) {
    const auto when = kFirstDay + kFirstHour + std::chrono::seconds(static_cast<long long>(wallSeconds));
    return server::FormatNetworkTime(std::chrono::system_clock::time_point(when));
}

// A player is no developer: the developer keys are off while it plays.
class NoDeveloperKeys {
public:
    NoDeveloperKeys() : previous_(LaunchOptions::Current().developerMode) {
        LaunchOptions::Current().developerMode = false;
    }
    // Runs on every return from the play, the failed ones included, so the caller gets its own
    // setting back.
    ~NoDeveloperKeys() { LaunchOptions::Current().developerMode = previous_; }
    NoDeveloperKeys(const NoDeveloperKeys&) = delete;
    NoDeveloperKeys& operator=(const NoDeveloperKeys&) = delete;

private:
    bool previous_;
};

std::unique_ptr<engine::PreferenceStore> OpenStore(const std::optional<std::filesystem::path>& path) {
    if (!path) {
        return engine::PreferenceStore::InMemory();
    }
    return std::make_unique<engine::PreferenceStore>(std::make_unique<engine::FilePreferenceBackend>(*path));
}

} // namespace

std::variant<PlayRecord, std::string> PlaySimulated(const PlayRequest& request) {
    const NoDeveloperKeys noDeveloperKeys;
    engine::Random::InitState(request.seed);
    std::mt19937_64 random(engine::Random::NextUInt() | static_cast<std::uint64_t>(engine::Random::NextUInt())
                                                            << 32);
    std::unique_ptr<engine::PreferenceStore> store = OpenStore(request.savePath);
    SimDevice device;

    PlayRecord record;
    record.profile = request.profile.name;
    record.seed = request.seed;
    PlayWatcher watcher(record, *store);
    PlayerMemory memory;
    const double end = request.hours * 3600;
    double wall = 0;
    double played = 0;
    while (wall < end) {
        device.Set("time", NetworkTimeAt(wall));
        GameSession game(*store);
        const double playStart = played;
        const double wallStart = wall;
        // Set before Start, so frames run while starting are watched too. The callback adds to the
        // copies taken at the session's start.
        game.WatchFrames([&] {
            const double session = static_cast<double>(game.frameCount()) / 60.0;
            watcher.AfterFrame(playStart + session, wallStart + session);
        });
        watcher.BeginSession(played, wall);
        if (std::string problem = game.Start(request.registerScenes, scenes::kGameScene); !problem.empty()) {
            return problem;
        }
        SimulatedPlayer player(game, request.profile, memory, random, played);
        // The last session is cut to the hours left: with 10-minute sessions and 240 s to go, it
        // plays 240 s.
        player.PlayUntil(played + std::min(request.profile.sessionMinutes * 60, end - wall));
        // Counted from the frames really run, as a gesture or menu visit can pass the time asked
        // for: 36,060 frames make 601 s.
        const double session = static_cast<double>(game.frameCount()) / 60.0;
        game.SetPaused(true);
        game.Close();
        played += session;
        wall += session;
        watcher.EndSession(played, wall);
        // Flushed after Close, so that whatever closing stores is written too.
        if (request.savePath && !store->Flush()) {
            return "the saved game could not be written: " + store->LastError();
        }
        wall += request.profile.awayMinutes * 60;
    }
    return record;
}

} // namespace sim
