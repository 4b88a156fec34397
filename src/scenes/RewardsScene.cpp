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

// The badge over the Shop button while the booster chest's offer runs: its title and the time left,
// counted here (this is the countdown the network clock talks to), hidden for good at the end. The
// shop shows the offer on the booster chest's row itself.
void BuildOffer(GameObject& canvas, const SceneData& offer) {
    if (offer["variableName"].String().empty()) {
        offer["variableName"].Fail("the countdown needs a name: its keys are made from it");
    }
    if (offer["totalTime"].Float() <= 0) {
        offer["totalTime"].Fail("the countdown lasts more than 0 s");
    }
    GameObject& group = Placed(canvas, "ShopOffer", offer["rect"]);
    AddImage(Stretched(group, "Ribbon"), offer["color"].Color(), 24);
    const SceneData title = offer["title"];
    AddText(Placed(group, "Title", title), title["fontSize"].Float(), offer["titleColor"].Color(),
            title["text"].String());
    const SceneData time = offer["time"];
    GameObject& label = Placed(group, "Time", time);
    AddText(label, time["fontSize"].Float(), offer["textColor"].Color());
    auto& timer = label.AddComponent<InternetTimer>();
    timer.variableName = offer["variableName"].String();
    timer.totalTime = offer["totalTime"].Float();
    timer.isMain = true;
    timer.red = offer["redColor"].Color();
    timer.ObjectToDesactive = &group;
}

} // namespace

void BuildRewards(engine::Scene& scene, GameObject& canvas, const GameData& files) {
    const SceneData data = files.File("timers");
    BuildNetworkClock(scene);
    BuildOffer(canvas, data["offer"]);
}

} // namespace scenes
