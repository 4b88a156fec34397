#pragma once

#include "engine/CoroutineCompat.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class SequenceRunner;
struct SequencePromise;

// A timed sequence: a coroutine that the engine resumes once per frame, after the per-frame
// handlers. A function returning Sequence uses co_await on the waits below and may co_return.
//
//     Sequence Blink(Light& light) {
//         co_await WaitSeconds(0.5f);
//         light.intensity = 0;
//     }
//     StartCoroutine(Blink(light));
//
// Starting runs the body at once up to its first wait, inside the call that starts it.
class [[nodiscard]] Sequence {
public:
    using promise_type = SequencePromise;
    using Handle = co::coroutine_handle<SequencePromise>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to a runner.
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a sequence starts it on the same owner and waits until it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Sequence::ChildAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

enum class WaitKind : std::uint8_t { None, Frame, ScaledSeconds, RealSeconds, Until, Child };

struct SequencePromise {
    SequenceRunner* runner = nullptr;
    std::uint32_t slot = 0;
    WaitKind wait = WaitKind::None;
    bool childRunning = false;
    std::int64_t waitFrame = 0; // the frame on which the sequence last suspended
    double resumeAt = 0;
    std::function<bool()> until;
    SequencePromise* parent = nullptr; // the sequence waiting for this one, if any

    Sequence get_return_object() { return Sequence(Sequence::Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

// Waits until the next frame's resume.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (the time scale governs it; at scale 0 it never ends).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits the given seconds of unscaled (real) time.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the condition holds; checked once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Names a running sequence so it can be stopped or waited for. Stays valid (and reports not
// running) after the sequence ends.
struct SequenceRef {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    bool Empty() const { return slot == UINT32_MAX; }
};

} // namespace engine
