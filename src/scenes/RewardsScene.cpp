#include "scenes/RewardsScene.h"

#include "core/LaunchOptions.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "rewards/CoinsRewardInternet.h"
#include "rewards/InternetTimer.h"
#include "scenes/GameData.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;

void BuildNetworkClock(engine::Scene& scene) {
    auto& clock = scene.CreateObject("NetworkClock").AddComponent<CoinsRewardInternet>();
    if (!LaunchOptions::Current().timeUrl.empty()) {
        clock._url = LaunchOptions::Current().timeUrl;
    }
}

InternetTimer& Countdown(GameObject& parent, const char* name, const SceneData& offer, const SceneData& label,
                         bool isMain) {
    GameObject& o = Placed(parent, name, label);
    AddText(o, label["fontSize"].Float(), offer["textColor"].Color());
    auto& timer = o.AddComponent<InternetTimer>();
    timer.variableName = offer["variableName"].String();
    timer.totalTime = offer["totalTime"].Float();
    timer.isMain = isMain;
    timer.red = offer["redColor"].Color();
    return timer;
}

void BuildOffer(GameObject& canvas, const SceneData& offer) {
    if (offer["variableName"].String().empty()) {
        offer["variableName"].Fail("the countdown needs a name: its keys are made from it");
    }
    if (offer["totalTime"].Float() <= 0) {
        offer["totalTime"].Fail("the countdown lasts more than 0 s");
    }
    GameObject& group = Placed(canvas, "ShopOffer", offer["rect"]);
    AddImage(Stretched(group, "Ribbon"), offer["color"].Color(), 28);
    const SceneData title = offer["title"];
    AddText(Placed(group, "Title", title), title["fontSize"].Float(), offer["textColor"].Color(),
            title["text"].String());
    // The copy on the button wakes first: the countdown the network clock talks to is the one
    // that woke last, and that must be the one that counts.
    Countdown(group, "ButtonTime", offer, offer["buttonTime"], false);
    Countdown(group, "Time", offer, offer["time"], true).ObjectToDesactive = &group;
}

} // namespace

void BuildRewards(engine::Scene& scene, GameObject& canvas, const GameData& files) {
    const SceneData data = files.File("timers");
    BuildNetworkClock(scene);
    BuildOffer(canvas, data["offer"]);
}

} // namespace scenes
