/*
 * Runs two scale fades back to back in one coroutine, which reads its settings from the operation
 * by reference at every step. If the target dies while the sequence waits, the sequence ends early
 * and the callbacks do not run.
 */
#include "utility/Move/Bounce.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::Move {

Bounce::Bounce(engine::Transform& _target, engine::Vector3 _value1, engine::Vector3 _value2, float _duration1,
               float _duration2, float _delay, std::function<void()> _onComplete, bool isFrom0)
    : startValue(isFrom0 ? engine::Vector3::Zero() : _target.localScale()), target(_target), value1(_value1),
      value2(_value2), duration1(_duration1), duration2(_duration2), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence Bounce::Execute() {
    return Run(KeepAlive(), target.gameObject().LifeToken(), *this);
}

// keep is not read: as a by-value parameter it lives in the coroutine frame and holds the
// operation that op refers to.
engine::Sequence Bounce::Run([[maybe_unused]] detail::Keep keep, detail::Life life, Bounce& op) {
    float t = 0;
    // Nothing is written during the delay, so a from-zero bounce leaves the old scale showing
    // until it ends.
    if (op.delay > 0) {
        co_await engine::WaitSeconds{op.delay};
    }
    while (t < 1) {
        // Checked after each suspension, since the target may have been destroyed in the meantime.
        if (!detail::Alive(life)) {
            co_return;
        }
        t = detail::Advance(t, op.duration1);
        op.target.SetLocalScale(engine::Vector3::Lerp(op.startValue, op.value1, t));
        co_await engine::NextFrame{};
    }
    if (!detail::Alive(life)) {
        co_return;
    }
    // The closing write of phase 1 and the first step of phase 2 share a frame.
    op.target.SetLocalScale(op.value1);
    t = 0;
    while (t < 1) {
        if (!detail::Alive(life)) {
            co_return;
        }
        t = detail::Advance(t, op.duration2);
        op.target.SetLocalScale(engine::Vector3::Lerp(op.value1, op.value2, t));
        co_await engine::NextFrame{};
    }
    if (!detail::Alive(life)) {
        co_return;
    }
    op.target.SetLocalScale(op.value2);
    detail::RunCallbacks(op.OnComplete);
}

} // namespace PellamUtilities::Move
