/*
 * Start finds the player once, and Update copies its x and z each frame.
 */
#include "components/PlayerLocation.h"

#include "engine/Scene.h"
#include "engine/Transform.h"

void PlayerLocation::Start() {
    // A Player set earlier is dropped; with no tagged object, Update leaves this one in place.
    Player = nullptr;
    if (engine::Scene* scene = gameObject().scene()) {
        const std::vector<engine::GameObject*> players = scene->FindAllByTag("Player");
        if (!players.empty()) {
            Player = &players.front()->transform();
        }
    }
}

void PlayerLocation::Update() {
    if (!Player) {
        return;
    }
    engine::Transform& t = transform();
    const engine::Vector3 at = Player->position();
    t.SetPosition({at.x, t.position().y, at.z});
}
