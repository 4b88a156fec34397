#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

#include <string>

namespace engine {
class NotificationScheduler;
}

// The boot scene's conductor, on the object "LoadScene": starts the device-services runtime, asks
// the notification question until it is answered, times the rating request and loads the game.
// Its object is kept across the load of "Game", so the rating timer keeps running there.
class LoadScene : public engine::Component {
public:
    std::string gameScene = "Game";
    float ratingDelay = 30;

    void Awake() override;
    // The boot step: what to do next, from the keys "Notif" and "privacy". Also run by the
    // consent panel once consent is settled, by the retry and by the question's answer.
    void Start() override;
    void OnAlertCompleteHandler(int buttonIndex);

    engine::Sequence WaitInit();
    engine::Sequence WaitRaiting(float seconds);

    std::string_view TypeName() const override { return "LoadScene"; }

private:
    engine::NotificationScheduler* Scheduler() const;

    engine::SequenceRef retry_;
    bool gameRequested_ = false;
};
