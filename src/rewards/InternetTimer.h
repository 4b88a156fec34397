#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "utility/MonoSingleton.h"

#include <climits>
#include <string>

// A countdown shown as hours:minutes:seconds that survives restarts: its time left lives in the
// key "timeLeft" + name. It runs down while the game is open; the network clock takes the time
// spent away off once per start. When it is over, the key under its name is 1 and the chosen
// object is hidden for good. Several components may show one countdown: the one marked main
// counts and writes, the others only show the stored value.
class InternetTimer : public MonoSingleton<InternetTimer> {
public:
    static constexpr const char* kTypeName = "InternetTimer";
    // The label turns red from six hours left.
    static constexpr float kRedFrom = 21600;

    float totalTime = 0;
    std::string variableName;
    float timeLeft = 0;
    engine::Text* uiText = nullptr;
    bool isMain = false;
    engine::GameObject* ObjectToDesactive = nullptr;
    // The colour the label turns at six hours left.
    engine::Color red{1, 0, 0, 1};

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;

    void CheckTime(bool init);

    // "hh:mm:ss" of a time left in seconds.
    static std::string Format(float seconds);
    // The whole seconds the label shows for a time left.
    static long long ShownSeconds(float seconds);

private:
    std::string TimeLeftKey() const { return keys::TimeLeft(variableName); }
    void PaintRedIfLate();

    long long shown_ = LLONG_MIN; // the seconds the label shows now
};
