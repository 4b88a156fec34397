#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"

#include <cstdint>
#include <functional>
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

    // ---- a plain float handed to a callback
    static void Interp(std::function<void(float)> callBack, float startValue, float endValue, float duration,
                       float delay = 0, Action onComplete = {});
};

} // namespace PellamUtilities
