#pragma once

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/Gradient.h"
#include "utility/GradientCreator.h"
#include "utility/UI/GradientUI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace PellamUtilities {

// The tween facade: every call builds one operation and starts it on the sequence host. Tweens are
// fire-and-forget: no handle, no cancel, no pause. With no delay (or a negative one) the first step
// happens inside the call; completion callbacks run one frame after the end value is written.
//
// Where two overloads take the same argument types once defaults are filled in, the call with the
// longer explicit form goes to the overload whose parameters it fills completely.
class Pellam {
public:
    using Action = std::function<void()>;

    Pellam() {}

    // ---- transforms
    static void LocalPosition(engine::Transform& target, engine::Vector3 endValue, float duration,
                              float delay = 0, Action onComplete = {});
    static void LocalPosition(engine::Transform& target, engine::Vector3 startValue, engine::Vector3 endValue,
                              float duration, float delay = 0, Action onComplete = {});
    static void LocalPositionAdd(engine::Transform& target, engine::Vector3 endValue, float duration,
                                 float delay = 0, Action onComplete = {});
    static void Position(engine::Transform& target, engine::Vector3 endValue, float duration, float delay = 0,
                         Action onComplete = {});
    static void Position(engine::Transform& target, engine::Vector3 startValue, engine::Vector3 endValue,
                         float duration, float delay = 0, Action onComplete = {});
    static void PositionAdd(engine::Transform& target, engine::Vector3 endValue, float duration,
                            float delay = 0, Action onComplete = {});
    static void LocalEuler(engine::Transform& target, engine::Vector3 endValue, float duration,
                           float delay = 0, Action onComplete = {});
    static void LocalEuler(engine::Transform& target, engine::Vector3 startValue, engine::Vector3 endValue,
                           float duration, float delay = 0, Action onComplete = {});
    static void LocalEulerAdd(engine::Transform& target, engine::Vector3 endValue, float duration,
                              float delay = 0, Action onComplete = {});
    static void Euler(engine::Transform& target, engine::Vector3 endValue, float duration, float delay = 0,
                      Action onComplete = {});
    static void Euler(engine::Transform& target, engine::Vector3 startValue, engine::Vector3 endValue,
                      float duration, float delay = 0, Action onComplete = {});
    static void EulerAdd(engine::Transform& target, engine::Vector3 endValue, float duration, float delay = 0,
                         Action onComplete = {});
    static void Scale(engine::Transform& target, engine::Vector3 endValue, float duration, float delay = 0,
                      Action onComplete = {});
    static void Scale(engine::Transform& target, engine::Vector3 startValue, engine::Vector3 endValue,
                      float duration, float delay = 0, Action onComplete = {});
    static void ScaleMultiply(engine::Transform& target, float multiplier, float duration, float delay = 0,
                              Action onComplete = {});
    // Shrinks to 0.001 on every axis; with disableObject the object is deactivated right after
    // onComplete, in the same frame.
    static void ScaleTo0(engine::Transform& target, float duration, float delay = 0,
                         bool disableObject = true, Action onComplete = {});
    // A callback passed where disableObject goes would silently turn into `true`.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, bool>) static void ScaleTo0(engine::Transform& target,
                                                                          float duration, float delay,
                                                                          F&& notAFlag) = delete;

    static void Bounce(engine::Transform& target, engine::Vector3 value1, float duration1, float duration2,
                       float delay = 0, Action onComplete = {});
    static void Bounce(engine::Transform& target, engine::Vector3 value1, engine::Vector3 value2,
                       float duration1, float duration2, float delay = 0, Action onComplete = {});
    // Start from a zero scale and activate the object if it is inactive.
    static void BounceFrom0(engine::Transform& target, engine::Vector3 value1, float duration1,
                            float duration2, float delay = 0, Action onComplete = {});
    static void BounceFrom0(engine::Transform& target, engine::Vector3 value1, engine::Vector3 value2,
                            float duration1, float duration2, float delay = 0, Action onComplete = {});
    static void BounceMulitply(engine::Transform& target, float multiplier1, float duration1, float duration2,
                               float delay = 0, Action onComplete = {});
    static void BounceMultiply(engine::Transform& target, float multiplier1, float multiplier2,
                               float duration1, float duration2, float delay = 0, Action onComplete = {});
    // (multiplier1, duration1, duration2, delay) reads as (multiplier1, multiplier2, duration1,
    // duration2): the one-multiplier form takes a delay only together with onComplete.
    static void BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float duration1,
                                    float duration2);
    static void BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float duration1,
                                    float duration2, float delay, Action onComplete);
    static void BounceMultiplyFrom0(engine::Transform& target, float multiplier1, float multiplier2,
                                    float duration1, float duration2, float delay = 0,
                                    Action onComplete = {});
    static void Shaking(engine::Transform& target, engine::Vector3 axes, float intensity,
                        std::int32_t nbrOfShake, float totalDuration, float delay = 0,
                        Action onComplete = {});
    static void Shaking(engine::Transform& target, engine::Vector3 axes, engine::Vector3 intensity,
                        std::int32_t nbrOfShake, float totalDuration, float delay = 0,
                        Action onComplete = {});

    // ---- UI widgets. All but ShakingUI check that the target is a UI element (or carries an image)
    // and log "Le composant n'est pas un élément d'UI" (or "Le composant n'est pas une image")
    // instead of starting.
    static void PositionUI(engine::Transform& target, engine::Vector2 endValue, float duration,
                           float delay = 0, Action onComplete = {});
    static void PositionUI(engine::Transform& target, engine::Vector2 startValue, engine::Vector2 endValue,
                           float duration, float delay = 0, Action onComplete = {});
    // The z of endValue is ignored.
    static void PositionAddUI(engine::Transform& target, engine::Vector3 endValue, float duration,
                              float delay = 0, Action onComplete = {});
    // Degrees about z. (endValue, duration, delay) reads as (startValue, endValue, duration): the
    // one-value form takes a delay only together with onComplete.
    static void EulerUI(engine::Transform& target, float endValue, float duration);
    static void EulerUI(engine::Transform& target, float endValue, float duration, float delay,
                        Action onComplete);
    static void EulerUI(engine::Transform& target, float startValue, float endValue, float duration,
                        float delay = 0, Action onComplete = {});
    static void EulerAddUI(engine::Transform& target, float endValue, float duration, float delay = 0,
                           Action onComplete = {});
    static void ShakingUI(engine::Transform& target, float intensity, std::int32_t nbrOfShake,
                          float totalDuration, float delay = 0, Action onComplete = {});
    static void OpacityImage(engine::Transform& target, float opacity, float duration, float delay = 0,
                             Action onComplete = {});
    static void ColorImageUI(engine::Transform& target, engine::Color endValue, float duration,
                             float delay = 0, Action onComplete = {});
    static void ColorImageUI(engine::Transform& target, engine::Color startValue, engine::Color endValue,
                             float duration, float delay = 0, Action onComplete = {});
    // One colour key per frame; the material goes on the image once every key is taken.
    static void GradientImageUI(engine::Transform& target, const Gradient& gradient, float delay = 0,
                                Action onComplete = {},
                                UI::GradientUI::GradientType gradientType = UI::GradientUI::LinearAlpha);
    // From 0 to 1, whatever the fill amount was.
    static void FillImageUI(engine::Transform& target, float duration, float delay = 0,
                            Action onComplete = {});
    static void FillImageUI(engine::Transform& target, float startValue, float endValue, float duration,
                            float delay = 0, Action onComplete = {});

    // ---- materials (the object's mesh renderer's own copy)
    static void OpacityMaterial(engine::Transform& target, float opacity, float duration, float delay = 0,
                                Action onComplete = {});
    static void ColorMaterial(engine::Transform& target, engine::Color endValue, float duration,
                              float delay = 0, Action onComplete = {});
    static void ColorMaterial(engine::Transform& target, engine::Color StartValue, engine::Color endValue,
                              float totalDuration, float delay = 0, Action onComplete = {});
    // A new gradient material, built at once; nothing is started.
    static std::shared_ptr<engine::Material>
    GradientMaterialCreator(const Gradient& gradient,
                            GradientCreator::GradientType gradientType = GradientCreator::LinearAlpha);

    // ---- a plain float handed to a callback
    static void Interp(std::function<void(float)> callBack, float startValue, float endValue, float duration,
                       float delay = 0, Action onComplete = {});
};

} // namespace PellamUtilities
