#include "engine/ui/ClaimsTouches.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool ClaimsTouches::AtPoint(Vector2 screenPosition) {
    for (GameObject* o = EventSystem::HitTest(screenPosition); o; o = o->parent()) {
        if (const auto* claim = o->GetComponent<ClaimsTouches>(); claim && claim->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

} // namespace engine
