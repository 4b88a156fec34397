#pragma once

// The steps every tween of the library shares. Internal to the library.

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "utility/IPellamOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace PellamUtilities::detail {

using Callbacks = std::vector<std::function<void()>>;
using Keep = std::shared_ptr<IPellamOperation>;
// The target's life flag: a tween whose scene object is destroyed stops where it is, without
// writing its end value or running its completion callbacks.
using Life = std::shared_ptr<const bool>;

inline void AppendCallback(Callbacks& list, std::function<void()> callback) {
    if (callback) {
        list.push_back(std::move(callback));
    }
}

inline void RunCallbacks(const Callbacks& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]();
    }
}

inline bool Alive(const Life& life) {
    return !life || *life;
}

// The running engine's clock, looked up once per sequence rather than once per step.
const engine::Clock& FrameClock();

// The frame time as engine::Time::deltaTime() gives it (the fixed step inside physics handlers).
inline float DeltaTime(const engine::Clock& clock) {
    return clock.inFixedStep ? clock.fixedDeltaTime * clock.timeScale : clock.deltaTime;
}

// One step of progress: t + Δ / length, capped at 1 (a 0 / 0 step counts as done).
inline float Advance(float t, float length, const engine::Clock& clock) {
    float next = t + DeltaTime(clock) / length;
    return next < 1 ? next : 1.0f;
}
inline float Advance(float t, float length) {
    return Advance(t, length, FrameClock());
}

// a + (b - a)·t per component with t limited to 0..1, as the engine's Lerp, inlined for the step.
inline engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) {
    t = engine::math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
    t = engine::math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline engine::Quaternion Lerp(engine::Quaternion a, engine::Quaternion b, float t) {
    return engine::Quaternion::Lerp(a, b, t);
}
inline engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return engine::Color::Lerp(a, b, t);
}
inline float Lerp(float a, float b, float t) {
    return engine::math::Lerp(a, b, t);
}

// The standard tween step: the delay (only if above 0), then one interpolating write per frame
// until t reaches 1, the last one with t exactly 1; one frame later the end value is written again
// and the completion callbacks run. The values are copied into the sequence when it is made (the
// facade has set the start value by then): a step then touches the sequence and the target only.
template <class Value, class Write>
engine::Sequence StandardStep([[maybe_unused]] Keep keep, Life life, Value startValue, Value endValue,
                              float duration, float delay, const Callbacks& onComplete, Write write) {
    const engine::Clock& clock = FrameClock();
    float t = 0;
    if (delay > 0) {
        co_await engine::WaitSeconds{delay};
    }
    while (t < 1) {
        if (!Alive(life)) {
            co_return;
        }
        t = Advance(t, duration, clock);
        write(Lerp(startValue, endValue, t));
        co_await engine::NextFrame{};
    }
    if (!Alive(life)) {
        co_return;
    }
    write(endValue);
    RunCallbacks(onComplete);
}

// The back-and-forth rotation of the shakes: half a swing out, nbrShaking - 1 full swings from side
// to side, half a swing back to rest.
template <class Write, class Read>
engine::Sequence ShakeStep([[maybe_unused]] Keep keep, Life life, const engine::Quaternion& startValue,
                           engine::Quaternion& endValue, const engine::Quaternion& move1Shake,
                           std::int32_t nbrShaking, float duration, float delay, const Callbacks& onComplete,
                           Write write, Read read) {
    float t = 0;
    float subdiviser = duration / static_cast<float>(nbrShaking);
    engine::Quaternion lastRot = startValue;
    if (delay > 0) {
        co_await engine::WaitSeconds{delay};
    }
    for (std::int32_t i = 0; i < nbrShaking;) {
        while (t < 1) {
            if (!Alive(life)) {
                co_return;
            }
            t = Advance(t, i == 0 ? subdiviser * 0.5f : subdiviser);
            write(engine::Quaternion::Lerp(lastRot, endValue, t));
            co_await engine::NextFrame{};
        }
        if (!Alive(life)) {
            co_return;
        }
        lastRot = read();
        endValue =
            (i % 2 == 0) ? startValue * engine::Quaternion::Inverse(move1Shake) : startValue * move1Shake;
        t = 0;
        ++i;
    }
    endValue = startValue;
    while (t < 1) {
        if (!Alive(life)) {
            co_return;
        }
        t = Advance(t, subdiviser * 0.5f);
        write(engine::Quaternion::Lerp(lastRot, endValue, t));
        co_await engine::NextFrame{};
    }
    if (!Alive(life)) {
        co_return;
    }
    write(startValue);
    RunCallbacks(onComplete);
}

} // namespace PellamUtilities::detail

namespace PellamUtilities::detail {

// Starts the operation's sequence on the sequence host (nothing starts when no scene is loaded).
void StartOnHost(const std::shared_ptr<IPellamOperation>& operation);

// What every facade call does: build the operation, fetch the host, start the sequence.
template <class Op, class... Args> void Start(Args&&... args) {
    StartOnHost(std::make_shared<Op>(std::forward<Args>(args)...));
}

// The same, overwriting the start value after construction and before the sequence starts.
template <class Op, class StartValue, class... Args> void StartFrom(StartValue startValue, Args&&... args) {
    auto op = std::make_shared<Op>(std::forward<Args>(args)...);
    op->startValue = startValue;
    StartOnHost(op);
}

} // namespace PellamUtilities::detail
