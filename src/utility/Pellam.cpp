/*
 * Turns each facade call into one operation object and starts its sequence on the shared coroutine
 * host. The overloads differ in how they fill the constructor arguments: detail::Start keeps the
 * start value the operation picks itself, detail::StartFrom supplies one, and the Add and Multiply
 * forms derive the end from the target's state at the time of the call. Bounces given no second
 * value read their resting scale at that moment too. The caller gets no handle back, so onComplete
 * is its notice that a tween finished.
 */
#include "utility/Pellam.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/WeakRef.h"
#include "utility/CoroutineInstance.h"
#include "utility/Float/Interpolation.h"
#include "utility/Move/Bounce.h"
#include "utility/Move/LocalPosition.h"
#include "utility/Move/LocalRotation.h"
#include "utility/Move/Position.h"
#include "utility/Move/Rotation.h"
#include "utility/Move/Scale.h"
#include "utility/Move/Shaking.h"

#include <memory>
#include <utility>

namespace PellamUtilities {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

const engine::Clock& detail::FrameClock() {
    return engine::Engine::Current().clock();
}

// Without a host the operation is not executed, so nothing moves and onComplete does not run. With
// one, the returned sequence holds its own reference to the operation, and the caller may drop its
// pointer.
void detail::StartOnHost(const std::shared_ptr<IPellamOperation>& operation) {
    if (CoroutineInstance* host = CoroutineInstance::Instance()) {
        host->StartCoroutine(operation->Execute());
    }
}

namespace {

void BounceFrom0Activating(Transform& target, Vector3 value1, Vector3 value2, float duration1,
                           float duration2, float delay, Pellam::Action onComplete) {
    detail::Start<Move::Bounce>(target, value1, value2, duration1, duration2, delay, std::move(onComplete),
                                true);
    // Activation happens in this call even when delay holds the bounce back. The sequence runs on
    // the host, so it can be started while the target is still inactive.
    engine::GameObject& object = target.gameObject();
    if (!object.activeSelf()) {
        object.SetActive(true);
    }
}

} // namespace

void Pellam::LocalPosition(Transform& target, Vector3 endValue, float duration, float delay,
                           Action onComplete) {
    detail::Start<Move::LocalPosition>(target, endValue, duration, delay, std::move(onComplete), false);
}
// startValue goes first to StartFrom; the remaining arguments are those of the constructor, where
// the final false makes endValue a destination, not an offset.
void Pellam::LocalPosition(Transform& target, Vector3 startValue, Vector3 endValue, float duration,
                           float delay, Action onComplete) {
    detail::StartFrom<Move::LocalPosition>(startValue, target, endValue, duration, delay,
                                           std::move(onComplete), false);
}
// The offset is added to the position at the time of the call, not after the delay: from x = 1, an
// offset of 2 ends at x = 3 even if something else moves the target meanwhile.
void Pellam::LocalPositionAdd(Transform& target, Vector3 endValue, float duration, float delay,
                              Action onComplete) {
    detail::Start<Move::LocalPosition>(target, endValue, duration, delay, std::move(onComplete), true);
}

void Pellam::Position(Transform& target, Vector3 endValue, float duration, float delay, Action onComplete) {
    detail::Start<Move::Position>(target, endValue, duration, delay, std::move(onComplete), false);
}
void Pellam::Position(Transform& target, Vector3 startValue, Vector3 endValue, float duration, float delay,
                      Action onComplete) {
    detail::StartFrom<Move::Position>(startValue, target, endValue, duration, delay, std::move(onComplete),
                                      false);
}
void Pellam::PositionAdd(Transform& target, Vector3 endValue, float duration, float delay,
                         Action onComplete) {
    detail::Start<Move::Position>(target, endValue, duration, delay, std::move(onComplete), true);
}

// The angles become an orientation, not an amount of turning, so whole turns in endValue are lost
// and the tween cannot spin the target several times.
void Pellam::LocalEuler(Transform& target, Vector3 endValue, float duration, float delay, Action onComplete) {
    detail::Start<Move::LocalRotation>(target, Quaternion::Euler(endValue), duration, delay,
                                       std::move(onComplete), false);
}
void Pellam::LocalEuler(Transform& target, Vector3 startValue, Vector3 endValue, float duration, float delay,
                        Action onComplete) {
    detail::StartFrom<Move::LocalRotation>(Quaternion::Euler(startValue), target, Quaternion::Euler(endValue),
                                           duration, delay, std::move(onComplete), false);
}
// endValue is converted on its own and then combined with the current rotation as a quaternion
// product, which can differ from adding the angles when several axes are involved.
void Pellam::LocalEulerAdd(Transform& target, Vector3 endValue, float duration, float delay,
                           Action onComplete) {
    detail::Start<Move::LocalRotation>(target, Quaternion::Euler(endValue), duration, delay,
                                       std::move(onComplete), true);
}

void Pellam::Euler(Transform& target, Vector3 endValue, float duration, float delay, Action onComplete) {
    detail::Start<Move::Rotation>(target, Quaternion::Euler(endValue), duration, delay, std::move(onComplete),
                                  false);
}
void Pellam::Euler(Transform& target, Vector3 startValue, Vector3 endValue, float duration, float delay,
                   Action onComplete) {
    detail::StartFrom<Move::Rotation>(Quaternion::Euler(startValue), target, Quaternion::Euler(endValue),
                                      duration, delay, std::move(onComplete), false);
}
void Pellam::EulerAdd(Transform& target, Vector3 endValue, float duration, float delay, Action onComplete) {
    detail::Start<Move::Rotation>(target, Quaternion::Euler(endValue), duration, delay, std::move(onComplete),
                                  true);
}

void Pellam::Scale(Transform& target, Vector3 endValue, float duration, float delay, Action onComplete) {
    detail::Start<Move::Scale>(target, endValue, duration, delay, std::move(onComplete));
}
void Pellam::Scale(Transform& target, Vector3 startValue, Vector3 endValue, float duration, float delay,
                   Action onComplete) {
    detail::StartFrom<Move::Scale>(startValue, target, endValue, duration, delay, std::move(onComplete));
}
// Multiplies the scale found now: from 2, a multiplier of 1.5 ends at 3. Called again mid-tween,
// it multiplies whatever intermediate scale the target has reached.
void Pellam::ScaleMultiply(Transform& target, float multiplier, float duration, float delay,
                           Action onComplete) {
    detail::Start<Move::Scale>(target, target.localScale() * multiplier, duration, delay,
                               std::move(onComplete));
}
void Pellam::ScaleTo0(Transform& target, float duration, float delay, bool disableObject, Action onComplete) {
    // Ends at 0.001 per axis rather than exactly zero. The operation is built by hand here because
    // a callback may have to be added before it starts.
    auto op = std::make_shared<Move::Scale>(target, Vector3{0.001f, 0.001f, 0.001f}, duration, delay,
                                            std::move(onComplete));
    if (disableObject) {
        // The caller's callback runs first and may destroy the object, so the deactivation holds a
        // weak reference and does nothing once the object is gone.
        engine::WeakRef<engine::GameObject> object(&target.gameObject());
        detail::AppendCallback(op->OnComplete, [object] {
            if (engine::GameObject* o = object.Get()) {
                o->SetActive(false);
            }
        });
    }
    detail::StartOnHost(op);
}

// value2 is the scale at the time of the call, so the target settles back at its present size;
// during another scale tween that is an intermediate size.
void Pellam::Bounce(Transform& target, Vector3 value1, float duration1, float duration2, float delay,
                    Action onComplete) {
    detail::Start<Move::Bounce>(target, value1, target.localScale(), duration1, duration2, delay,
                                std::move(onComplete), false);
}
void Pellam::Bounce(Transform& target, Vector3 value1, Vector3 value2, float duration1, float duration2,
                    float delay, Action onComplete) {
    detail::Start<Move::Bounce>(target, value1, value2, duration1, duration2, delay, std::move(onComplete),
                                false);
}
// The resting scale is read before the bounce can write anything. After ScaleTo0 it would be
// 0.001, which calls for the overload with an explicit value2.
void Pellam::BounceFrom0(Transform& target, Vector3 value1, float duration1, float duration2, float delay,
                         Action onComplete) {
    BounceFrom0Activating(target, value1, target.localScale(), duration1, duration2, delay,
                          std::move(onComplete));
}
void Pellam::BounceFrom0(Transform& target, Vector3 value1, Vector3 value2, float duration1, float duration2,
                         float delay, Action onComplete) {
    BounceFrom0Activating(target, value1, value2, duration1, duration2, delay, std::move(onComplete));
}
void Pellam::BounceMulitply(Transform& target, float multiplier1, float duration1, float duration2,
                            float delay, Action onComplete) {
    Vector3 current = target.localScale();
    detail::Start<Move::Bounce>(target, current * multiplier1, current, duration1, duration2, delay,
                                std::move(onComplete), false);
}
// Both multipliers apply to the original scale and are not chained: from 2, multipliers 1.5 and
// 0.5 give 3 and then 1.
void Pellam::BounceMultiply(Transform& target, float multiplier1, float multiplier2, float duration1,
                            float duration2, float delay, Action onComplete) {
    Vector3 current = target.localScale();
    detail::Start<Move::Bounce>(target, current * multiplier1, current * multiplier2, duration1, duration2,
                                delay, std::move(onComplete), false);
}
void Pellam::BounceMultiplyFrom0(Transform& target, float multiplier1, float duration1, float duration2) {
    BounceMultiplyFrom0(target, multiplier1, duration1, duration2, 0, {});
}
// Starts at zero scale but, unlike BounceFrom0, leaves an inactive target inactive.
void Pellam::BounceMultiplyFrom0(Transform& target, float multiplier1, float duration1, float duration2,
                                 float delay, Action onComplete) {
    Vector3 current = target.localScale();
    detail::Start<Move::Bounce>(target, current * multiplier1, current, duration1, duration2, delay,
                                std::move(onComplete), true);
}
void Pellam::BounceMultiplyFrom0(Transform& target, float multiplier1, float multiplier2, float duration1,
                                 float duration2, float delay, Action onComplete) {
    Vector3 current = target.localScale();
    detail::Start<Move::Bounce>(target, current * multiplier1, current * multiplier2, duration1, duration2,
                                delay, std::move(onComplete), true);
}

void Pellam::Shaking(Transform& target, Vector3 axes, float intensity, std::int32_t nbrOfShake,
                     float totalDuration, float delay, Action onComplete) {
    detail::Start<Move::Shaking>(target, axes, Vector3{intensity, intensity, intensity}, nbrOfShake,
                                 totalDuration, delay, std::move(onComplete));
}
// axes acts as a weight per axis: axes (1, 0, 0.5) with intensity (10, 20, 30) gives a swing of
// (10, 0, 15).
void Pellam::Shaking(Transform& target, Vector3 axes, Vector3 intensity, std::int32_t nbrOfShake,
                     float totalDuration, float delay, Action onComplete) {
    detail::Start<Move::Shaking>(target, axes, intensity, nbrOfShake, totalDuration, delay,
                                 std::move(onComplete));
}

// No object is passed on, so whatever callBack captures must stay valid until the sequence ends.
// The constructor takes callBack after delay, hence the changed argument order.
void Pellam::Interp(std::function<void(float)> callBack, float startValue, float endValue, float duration,
                    float delay, Action onComplete) {
    detail::Start<Float::Interpolation>(startValue, endValue, duration, delay, std::move(callBack),
                                        std::move(onComplete));
}

} // namespace PellamUtilities
