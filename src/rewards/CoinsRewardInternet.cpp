#include "rewards/CoinsRewardInternet.h"

#include "core/GameLog.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "rewards/InternetTimer.h"
#include "rewards/TimeReply.h"
#include "save/SavedKeys.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

using engine::Log;
using engine::Prefs;
using timereply::Shown;

namespace {

bool Reachable() {
    return engine::Network::reachability() != engine::Reachability::NotReachable;
}

void RefuseReply(const std::string& body, const std::string& what) {
    Log::Error(gamelog::Rewards,
               "The time reply \"" + body.substr(0, 80) + "\" " + what + ": the reading stops here");
}

// A field within its range, or nothing. A reply claiming hour 99 or day 40 is no clock.
std::optional<float> InRange(std::optional<float> value, float highest) {
    // Both ends belong to the range. With a highest value of 23, 23 passes while 23.5 and -1 give
    // nothing.
    if (!value || *value < 0 || *value > highest) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void CoinsRewardInternet::Start() {
    played_.Load();
    if (Prefs::GetInt(keys::FirstTime) != 1) {
        StartCoroutine(SaveTime());
    } else if (Reachable()) {
        StartCoroutine(CalculTime());
    } else {
        Log::Info(gamelog::Rewards, "Error. Check internet connection!");
    }
}

void CoinsRewardInternet::Update() {
    if (!inBackground_) {
        played_.Add(engine::Time::unscaledDeltaTime());
    }
}

void CoinsRewardInternet::OnApplicationPause(bool pause) {
    inBackground_ = pause;
    if (pause) {
        played_.Write();
    }
    if (!pause && !Reachable()) {
        Log::Info(gamelog::Rewards, "Error. Check internet connection!");
    }
}

void CoinsRewardInternet::OnDestroy() {
    played_.Write(); // the game closes
}

engine::Sequence CoinsRewardInternet::ReadClock(bool saving, std::optional<int>& day) {
    Log::Info(gamelog::Rewards, "connecting to php");
    auto reply = std::make_shared<std::optional<engine::HttpResult>>();
    engine::HttpClient::Get(_url, [reply](engine::HttpResult result) { *reply = std::move(result); });
    // A named wait: the reply is held by this frame, the condition only looks at it.
    const std::optional<engine::HttpResult>* got = reply.get();
    engine::WaitUntil answered{[got] { return got->has_value(); }};
    co_await answered;
    const engine::HttpResult& result = **reply;
    if (!result.ok) {
        Log::Info(gamelog::Rewards, "Error");
        Log::Info(gamelog::Rewards, "The network clock got no time from " + _url + ": " + result.error);
        co_return;
    }
    if (saving) {
        Log::Info(gamelog::Rewards, "SaveTime");
    }
    Log::Info(gamelog::Rewards, "got the php information");
    _timeData = result.body;
    Log::Info(gamelog::Rewards, "TimeData" + _timeData);
    const std::vector<std::string> parts = timereply::Split(_timeData, '/');
    if (parts.size() < 2) {
        RefuseReply(_timeData, "has no time after a \"/\"");
        co_return;
    }
    Log::Info(gamelog::Rewards, "The date is : " + parts[0]);
    Log::Info(gamelog::Rewards, "The time is : " + parts[1]);
    _currentDate = parts[0];
    _currentTime = parts[1];
    startDaily = Prefs::GetInt(keys::StartDaily);
    const std::vector<std::string> date = timereply::Split(_currentDate, '-');
    std::optional<int> d = date.size() > 1 ? timereply::ParseInt(date[1]) : std::nullopt;
    if (!d || *d < 1 || *d > 31) {
        RefuseReply(_timeData, "has no day number from 1 to 31 as the second field of its date");
        co_return;
    }
    day = d;
}

std::optional<CoinsRewardInternet::TimeOfDay> CoinsRewardInternet::ParseTimeOfDay() const {
    const std::vector<std::string> fields = timereply::Split(_currentTime, ':');
    static constexpr struct {
        const char* name;
        float highest;
    } kFields[] = {{"hours from 0 to 23", 23}, {"minutes from 0 to 59", 59}, {"seconds from 0 to 60", 60}};
    float values[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        // The size test comes first, so a missing field is refused like an unreadable or
        // out-of-range one. Fields after the third are ignored.
        std::optional<float> v =
            fields.size() > i ? InRange(timereply::ParseFloat(fields[i]), kFields[i].highest) : std::nullopt;
        if (!v) {
            RefuseReply(_timeData, std::string("has no ") + kFields[i].name + " in its time");
            return std::nullopt;
        }
        values[i] = *v;
    }
    return TimeOfDay{values[0], values[1], values[2]};
}

void CoinsRewardInternet::Store(const TimeOfDay& time, const keys::TimeOfDayKeys& where, float& hours,
                                float& minutes, float& seconds) {
    hours = time.hours;
    minutes = time.minutes;
    seconds = time.seconds;
    Prefs::SetFloat(where.hours, hours);
    Prefs::SetFloat(where.minutes, minutes);
    Prefs::SetFloat(where.seconds, seconds);
    Log::Info(gamelog::Rewards, Shown(hours));
    Log::Info(gamelog::Rewards, Shown(minutes));
    Log::Info(gamelog::Rewards, Shown(seconds));
}

engine::Sequence CoinsRewardInternet::SaveTime() {
    std::optional<int> day;
    co_await ReadClock(true, day);
    if (!day) {
        co_return;
    }
    currentDay = *day;
    endDay = *day;
    if (startDaily == 0) {
        Prefs::SetInt(keys::CurrentDay, *day);
        startDaily = 1;
        Prefs::SetInt(keys::StartDaily, 1);
    }
    const std::optional<TimeOfDay> time = ParseTimeOfDay();
    if (!time) {
        co_return;
    }
    Store(*time, keys::CurrentTime, currentTimeHours, currentTimeMinuts, currentTimeSecond);
    Prefs::SetInt(keys::FirstTime, 1);
    played_.Restart();
}

engine::Sequence CoinsRewardInternet::CalculTime() {
    std::optional<int> day;
    co_await ReadClock(false, day);
    if (!day) {
        co_return;
    }
    endDay = *day;
    const int stored = Prefs::GetInt(keys::CurrentDay);
    currentDay = stored;
    if (stored < *day) {
        Prefs::SetInt(keys::CurrentDay, *day);
        Log::Info(gamelog::Rewards, "Inf");
    } else if (*day < stored) {
        // The day number went down: a new month began since the last start.
        Prefs::SetInt(keys::DailyAlert, 1);
        Prefs::SetInt(keys::CurrentDay, *day);
        Log::Info(gamelog::Rewards, "sup");
        if (UIManager* ui = UIManager::Instance()) {
            ui->OpenPremiumDailyReward();
        }
    }
    const std::optional<TimeOfDay> time = ParseTimeOfDay();
    if (!time) {
        co_return;
    }
    Store(*time, keys::EndTime, endTimeHours, endTimeMinuts, endTimeSecond);
    Reward();
}

void CoinsRewardInternet::Reward() {
    currentTimeHours = Prefs::GetFloat(keys::CurrentTimeHours);
    currentTimeMinuts = Prefs::GetFloat(keys::CurrentTimeMinuts);
    currentTimeSecond = Prefs::GetFloat(keys::CurrentTimeSecond);
    endTimeHours = Prefs::GetFloat(keys::EndTimeHours);
    endTimeMinuts = Prefs::GetFloat(keys::EndTimeMinuts);
    endTimeSecond = Prefs::GetFloat(keys::EndTimeSecond);
    // Days are not counted: the hours wrap at midnight.
    const float hours = endTimeHours >= currentTimeHours ? endTimeHours - currentTimeHours
                                                         : endTimeHours + (24 - currentTimeHours);
    TotalTimeHours = hours;
    TotalTimeMinuts = endTimeMinuts - currentTimeMinuts;
    TotalTimeSecond = endTimeSecond - currentTimeSecond;
    Total = (hours * 3600 + TotalTimeMinuts * 60) + TotalTimeSecond;
    float awayHours = hours;
    LeaveOutPlay(Total, awayHours);
    Prefs::SetFloat(keys::Total, Total);
    Prefs::SetFloat(keys::TotalHours, awayHours);
    Log::Info(gamelog::Rewards, Shown(Total));
    if (InternetTimer* timer = InternetTimer::Instance()) {
        timer->CheckTime(true);
    }
    // The reading just taken is the next start's reference.
    StartCoroutine(SaveTime());
}

void CoinsRewardInternet::LeaveOutPlay(float& seconds, float& hours) const {
    const std::optional<double> played = played_.seconds();
    if (!played) {
        return; // a save from before the play time was kept
    }
    // A time away the readings make zero or negative (a clock set back) stays as they make it.
    if (seconds > 0) {
        seconds = std::max(0.0f, seconds - static_cast<float>(*played));
    }
    if (hours > 0) {
        hours = std::max(0.0f, hours - static_cast<float>(std::floor(*played / 3600)));
    }
    Log::Info(gamelog::Rewards, "The time away leaves out " + Shown(static_cast<float>(*played)) +
                                    " s played since the last reading: " + Shown(seconds) + " s, " +
                                    Shown(hours) + " h");
}

// Moves the reference to the present without working out any time away.
void CoinsRewardInternet::SaveAfterReward() {
    StartCoroutine(SaveTime());
}
