#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "rewards/ClockPlayTime.h"
#include "save/SavedKeys.h"

#include <optional>
#include <string>

// The network clock: reads the date and time from the game's time server instead of the device's
// clock, once per app start. From the reading and the one stored at the previous start it stores
// the time spent away (whole hours for the offline earnings, seconds for the countdowns) and, when
// the day number went down (a new month), opens the daily gift. Each reading becomes the next
// reference. The time the game played since that reference is left out of the time away: the
// countdowns ran it down already, and no one was away.
class CoinsRewardInternet : public engine::Component {
public:
    // The game's server on this machine, unless the app shell says where its time server is
    // (LaunchOptions::timeUrl: the desktop's --time-url, the web page's own server).
    static constexpr const char* kDefaultUrl = "http://127.0.0.1:8080/time";

    std::string _url = kDefaultUrl;
    std::string _timeData;
    std::string _currentTime;
    std::string _currentDate;
    int startDaily = 0;
    int currentDay = 0;
    int endDay = 0;
    float currentTimeHours = 0, currentTimeMinuts = 0, currentTimeSecond = 0;
    float endTimeHours = 0, endTimeMinuts = 0, endTimeSecond = 0;
    float TotalTimeHours = 0, TotalTimeMinuts = 0, TotalTimeSecond = 0;
    float Total = 0;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

    engine::Sequence SaveTime();
    engine::Sequence CalculTime();
    void Reward();
    void SaveAfterReward();

    std::string_view TypeName() const override {
        return "CoinsRewardInternet";
    }

private:
    struct TimeOfDay {
        float hours = 0, minutes = 0, seconds = 0;
    };
    // The first part of both sequences: the GET, the reply's date and time, the day number.
    // `day` is left empty when the reading failed (already logged).
    engine::Sequence ReadClock(bool saving, std::optional<int>& day);
    // Hours, minutes and seconds of `_currentTime`; nothing (logged) at the first field that
    // cannot be taken.
    std::optional<TimeOfDay> ParseTimeOfDay() const;
    // Keeps a time of day in the three fields and their three keys.
    static void Store(const TimeOfDay& time, const keys::TimeOfDayKeys& where, float& hours, float& minutes,
                      float& seconds);
    // Takes the play since the reference off the seconds and hours between the two readings.
    void LeaveOutPlay(float& seconds, float& hours) const;

    ClockPlayTime played_;
    bool inBackground_ = false;
};
