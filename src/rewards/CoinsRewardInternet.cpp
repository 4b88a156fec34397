#include "rewards/CoinsRewardInternet.h"

#include "core/GameLog.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "rewards/InternetTimer.h"
#include "rewards/TimeReply.h"
#include "ui/UIManager.h"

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
    if (!value || *value < 0 || *value > highest) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void CoinsRewardInternet::Start() {
    if (Prefs::GetInt("firstTime") != 1) {
        StartCoroutine(SaveTime());
    } else if (Reachable()) {
        StartCoroutine(CalculTime());
    } else {
        Log::Info(gamelog::Rewards, "Error. Check internet connection!");
    }
}

void CoinsRewardInternet::OnApplicationPause(bool pause) {
    if (!pause && !Reachable()) {
        Log::Info(gamelog::Rewards, "Error. Check internet connection!");
    }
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
    startDaily = Prefs::GetInt("startDaily");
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

void CoinsRewardInternet::Store(const TimeOfDay& time, const std::string& prefix, float& hours,
                                float& minutes, float& seconds) {
    hours = time.hours;
    minutes = time.minutes;
    seconds = time.seconds;
    // The saved game's own spellings: "...Hours", "...Minuts", "...Second".
    Prefs::SetFloat(prefix + "Hours", hours);
    Prefs::SetFloat(prefix + "Minuts", minutes);
    Prefs::SetFloat(prefix + "Second", seconds);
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
        Prefs::SetInt("currentDay", *day);
        startDaily = 1;
        Prefs::SetInt("startDaily", 1);
    }
    const std::optional<TimeOfDay> time = ParseTimeOfDay();
    if (!time) {
        co_return;
    }
    Store(*time, "currentTime", currentTimeHours, currentTimeMinuts, currentTimeSecond);
    Prefs::SetInt("firstTime", 1);
}

engine::Sequence CoinsRewardInternet::CalculTime() {
    std::optional<int> day;
    co_await ReadClock(false, day);
    if (!day) {
        co_return;
    }
    endDay = *day;
    const int stored = Prefs::GetInt("currentDay");
    currentDay = stored;
    if (stored < *day) {
        Prefs::SetInt("currentDay", *day);
        Log::Info(gamelog::Rewards, "Inf");
    } else if (*day < stored) {
        // The day number went down: a new month began since the last start.
        Prefs::SetInt("DailyAlert", 1);
        Prefs::SetInt("currentDay", *day);
        Log::Info(gamelog::Rewards, "sup");
        if (UIManager* ui = UIManager::Instance()) {
            ui->OpenPremiumDailyReward();
        }
    }
    const std::optional<TimeOfDay> time = ParseTimeOfDay();
    if (!time) {
        co_return;
    }
    Store(*time, "endTime", endTimeHours, endTimeMinuts, endTimeSecond);
    Reward();
}

void CoinsRewardInternet::Reward() {
    currentTimeHours = Prefs::GetFloat("currentTimeHours");
    currentTimeMinuts = Prefs::GetFloat("currentTimeMinuts");
    currentTimeSecond = Prefs::GetFloat("currentTimeSecond");
    endTimeHours = Prefs::GetFloat("endTimeHours");
    endTimeMinuts = Prefs::GetFloat("endTimeMinuts");
    endTimeSecond = Prefs::GetFloat("endTimeSecond");
    // Days are not counted: the hours wrap at midnight.
    const float hours = endTimeHours >= currentTimeHours ? endTimeHours - currentTimeHours
                                                         : endTimeHours + (24 - currentTimeHours);
    TotalTimeHours = hours;
    TotalTimeMinuts = endTimeMinuts - currentTimeMinuts;
    TotalTimeSecond = endTimeSecond - currentTimeSecond;
    Total = (hours * 3600 + TotalTimeMinuts * 60) + TotalTimeSecond;
    Prefs::SetFloat("Total", Total);
    Prefs::SetFloat("totalHours", hours);
    Log::Info(gamelog::Rewards, Shown(Total));
    if (InternetTimer* timer = InternetTimer::Instance()) {
        timer->CheckTime(true);
    }
    // The reading just taken is the next start's reference.
    StartCoroutine(SaveTime());
}

void CoinsRewardInternet::SaveAfterReward() {
    StartCoroutine(SaveTime());
}
