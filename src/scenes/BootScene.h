#pragma once

namespace engine {
class Scene;
}

namespace scenes {

class GameData;

// The boot scene, from "boot.json": the object "LoadScene" (the boot and the reminders), the
// title screen, the notification question's dialog, the consent service's dialog and the consent
// panel "PrivacyConsent". Throws SceneDataError when a setting is missing or wrong.
void BuildBootScene(engine::Scene& scene, const GameData& files);

} // namespace scenes
