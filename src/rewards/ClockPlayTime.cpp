#include "rewards/ClockPlayTime.h"

#include "core/GameLog.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "save/SavedKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

using engine::Prefs;

namespace {

long long Whole(double seconds) {
    return static_cast<long long>(std::floor(seconds));
}

} // namespace

void ClockPlayTime::Load() {
    seconds_.reset();
    if (!Prefs::HasKey(keys::ClockPlaySeconds)) {
        return;
    }
    const int saved = Prefs::GetInt(keys::ClockPlaySeconds);
    if (saved < 0) {
        // No play lasts less than nothing: the key was written by hand or is damaged.
        engine::Log::Error(gamelog::Rewards,
                           "The saved play time \"" + std::string(keys::ClockPlaySeconds.name) + "\" is " +
                               std::to_string(saved) +
                               " s: it is not used, the next time away counts as it did before it was kept");
        return;
    }
    written_ = saved;
    seconds_ = saved;
}

bool ClockPlayTime::StoreIsOurs() const {
    return Prefs::HasKey(keys::ClockPlaySeconds) && Prefs::GetInt(keys::ClockPlaySeconds) == written_;
}

void ClockPlayTime::Add(double seconds) {
    if (!seconds_ || seconds <= 0) {
        return;
    }
    *seconds_ += seconds;
    if (Whole(*seconds_) != written_) {
        Write();
    }
}

void ClockPlayTime::Write() {
    if (!seconds_) {
        return;
    }
    if (!StoreIsOurs()) {
        seconds_.reset();
        return;
    }
    // The key is an int; more than 68 years of play would not fit and is no play time anyway.
    written_ = std::min<long long>(Whole(*seconds_), INT_MAX);
    Prefs::SetInt(keys::ClockPlaySeconds, static_cast<int>(written_));
}

void ClockPlayTime::Restart() {
    seconds_ = 0;
    written_ = 0;
    Prefs::SetInt(keys::ClockPlaySeconds, 0);
}
