#include "rewards/InternetTimer.h"

#include "core/GameLog.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "rewards/TimeReply.h"
#include "save/SavedKeys.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using engine::Log;
using engine::Prefs;

namespace {

// At least two digits, a minus sign before them.
std::string TwoDigits(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%02lld", value < 0 ? "-" : "", std::llabs(value));
    return text;
}

} // namespace

long long InternetTimer::ShownSeconds(float seconds) {
    // Rounded to the nearest second as a whole (ties to even), so that 59.6 s carries into the
    // minute instead of showing ":60".
    return static_cast<long long>(std::nearbyint(static_cast<double>(seconds)));
}

std::string InternetTimer::Format(float seconds) {
    const long long s = ShownSeconds(seconds);
    const long long hours = s / 3600;
    // Whole minutes less those already in the hours: 3725 seconds give 1, 62 - 60 = 2 and 5, shown
    // as "01:02:05".
    const long long minutes = s / 60 - (s / 3600) * 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(s % 60);
}

void InternetTimer::Start() {
    uiText = gameObject().GetComponent<engine::Text>();
    if (Prefs::GetInt(keys::CountdownDone(variableName)) == 1 && isMain) {
        if (ObjectToDesactive) {
            ObjectToDesactive->SetActive(false);
        }
        SetEnabled(false);
        return;
    }
    if (!Prefs::HasKey(TimeLeftKey())) {
        timeLeft = totalTime;
        Prefs::SetFloat(TimeLeftKey(), timeLeft);
    }
    CheckTime(false);
}

void InternetTimer::PaintRedIfLate() {
    if (timeLeft <= kRedFrom && uiText) {
        uiText->color = red;
    }
}

void InternetTimer::CheckTime(bool init) {
    Log::Info(gamelog::Rewards, "test");
    Log::Info(gamelog::Rewards, "TimeLeft :" + timereply::Shown(Prefs::GetFloat(TimeLeftKey())));
    Log::Info(gamelog::Rewards, "TotalToRemove : " + timereply::Shown(Prefs::GetFloat(keys::Total)));
    timeLeft = Prefs::GetFloat(TimeLeftKey());
    PaintRedIfLate();
    if (!isMain || !init) {
        return;
    }
    timeLeft -= Prefs::GetFloat(keys::Total);
    Prefs::SetFloat(TimeLeftKey(), timeLeft);
    Prefs::SetFloat(keys::Total, 0);
    PaintRedIfLate();
}

void InternetTimer::Update() {
    timeLeft = Prefs::GetFloat(TimeLeftKey());
    if (isMain) {
        timeLeft -= engine::Time::deltaTime();
        if (timeLeft <= 0) {
            timeLeft = 0;
            Prefs::SetInt(keys::CountdownDone(variableName), 1);
            Start(); // hides the object and stops this countdown
        }
        Prefs::SetFloat(TimeLeftKey(), timeLeft);
    }
    // The label changes once a second: the text is made only then.
    if (uiText && (ShownSeconds(timeLeft) != shown_ || uiText->text.empty())) {
        shown_ = ShownSeconds(timeLeft);
        uiText->text = Format(timeLeft);
    }
}

void InternetTimer::OnApplicationPause(bool pause) {
    if (pause) {
        Prefs::SetFloat(TimeLeftKey(), timeLeft);
        // Written out now, as the game may be ended while it is paused.
        Prefs::Save();
    } else {
        CheckTime(false);
    }
}
