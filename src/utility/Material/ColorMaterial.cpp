/*
 * Resolves the target's mesh renderer material once, at construction, and later hands
 * detail::StandardStep a setter that writes blended colours to it. Execute reads startValue, so a
 * start colour assigned after construction is the one used.
 */
#include "utility/Material/ColorMaterial.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

#include <utility>

namespace PellamUtilities::Material {

namespace {
std::shared_ptr<engine::Material> OwnMaterial(engine::Transform& target) {
    engine::MeshRenderer* renderer = target.gameObject().GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->material() : nullptr;
}
} // namespace

ColorMaterial::ColorMaterial(engine::Transform& _target, engine::Color _endValue, float _duration,
                             float _delay, std::function<void()> _onComplete)
    : target(OwnMaterial(_target)), endValue(_endValue), duration(_duration), delay(_delay) {
    // Assigned in the body because startValue is declared before target and would be initialised
    // before it.
    startValue = target ? target->color() : engine::Color{};
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence ColorMaterial::Execute() {
    if (!target) {
        // Nothing to animate: a sequence that ends at once, without completing.
        return detail::StandardStep(nullptr, std::make_shared<const bool>(false), startValue, endValue,
                                    duration, delay, OnComplete, [](const engine::Color&) {});
    }
    // No life token is passed: the operation co-owns the material, so the raw pointer stays valid
    // as long as the operation does.
    return detail::StandardStep(
        KeepAlive(), nullptr, startValue, endValue, duration, delay, OnComplete,
        [target = target.get()](const engine::Color& value) { target->SetColor(value); });
}

} // namespace PellamUtilities::Material
