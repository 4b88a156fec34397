#include "engine/SequenceRunner.h"

#include "engine/Component.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Thirty frames of 1/60 s add up to a hair under 0.5 s in floating point; they count as 0.5 s.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Only a sequence that was never handed to a runner still has a handle here. Its body has not
// begun, since the coroutine suspends initially, so destroying it just frees the frame.
Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
    SequencePromise& p = parent.promise();
    // Returning false lets the parent continue at once; without a runner the child is never run.
    if (!p.runner) {
        return false;
    }
    return p.runner->StartChild(std::move(child), p);
}

void SequencePromise::unhandled_exception() noexcept {
    Log::Error(logs::Scene, "A timed sequence threw an exception and was ended");
}

// The runner stamps waitFrame itself when the body suspends (Resume): the frame wait only names its kind.
void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = WaitKind::Frame;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequencePromise& p = h.promise();
    p.wait = WaitKind::ScaledSeconds;
    p.waitFrame = p.runner ? p.runner->clock().frameCount : 0;
    // A wait of 0.5 s begun at time 2.0 is due at 2.5. Zero or negative seconds still wait for the
    // next frame, because Ready refuses the current one.
    p.resumeAt = (p.runner ? p.runner->clock().time : 0) + seconds;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequencePromise& p = h.promise();
    p.wait = WaitKind::RealSeconds;
    p.waitFrame = p.runner ? p.runner->clock().frameCount : 0;
    p.resumeAt = (p.runner ? p.runner->clock().unscaledTime : 0) + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    SequencePromise& p = h.promise();
    p.wait = WaitKind::Until;
    p.waitFrame = p.runner ? p.runner->clock().frameCount : 0;
    p.until = std::move(condition);
}

SequenceRunner::~SequenceRunner() {
    StopAll();
}

std::uint32_t SequenceRunner::Allocate(Sequence::Handle handle, Component* owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.stopRequested = false;
    // A new generation makes refs to the slot's earlier sequence report not running. The first use
    // gets 1, so generation 0 never matches a live sequence.
    ++slot.generation;
    SequencePromise& p = handle.promise();
    p.runner = this;
    p.slot = index;
    order_.push_back(index);
    ++running_;
    if (owner) {
        // This count lets StopOwnedBy skip its scan; Retire takes it back.
        ++owner->runningSequences_;
    }
    return index;
}

SequenceRef SequenceRunner::Start(Sequence sequence, Component* owner) {
    if (!sequence.Valid()) {
        return {};
    }
    std::uint32_t index = Allocate(sequence.Release(), owner);
    std::uint32_t generation = slots_[index].generation;
    Resume(index);
    // The body may have ended during Resume, and its slot may even hold another sequence, so the
    // generation is compared as well as the handle.
    if (!slots_[index].handle || slots_[index].generation != generation) {
        return {};
    }
    return {index, generation};
}

bool SequenceRunner::StartChild(Sequence child, SequencePromise& parent) {
    if (!child.Valid()) {
        return false;
    }
    Component* owner = slots_[parent.slot].owner;
    std::uint32_t index = Allocate(child.Release(), owner);
    // The link and the parent's wait must be set before Resume: a child that ends at once clears
    // childRunning through this pointer.
    slots_[index].handle.promise().parent = &parent;
    parent.wait = WaitKind::Child;
    parent.childRunning = true;
    parent.waitFrame = clock_.frameCount;
    Resume(index);
    // The child may have ended at once: then the parent carries on without suspending.
    return parent.childRunning;
}

inline bool SequenceRunner::Ready(const SequencePromise& p) const {
    // Tested before the wait kind, so a WaitUntil condition is not called on the frame the
    // sequence suspended.
    if (p.waitFrame >= clock_.frameCount) {
        return false;
    }
    if (p.wait == WaitKind::Frame) { // by far the most common wait
        return true;
    }
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::ScaledSeconds:
        return clock_.time + kTimeEpsilon >= p.resumeAt;
    case WaitKind::RealSeconds:
        return clock_.unscaledTime + kTimeEpsilon >= p.resumeAt;
    case WaitKind::Until:
        return !p.until || p.until();
    case WaitKind::Child:
        return !p.childRunning;
    }
    return true;
}

// The hot path of every frame: inlined into ResumeAll and Resume.
inline void SequenceRunner::ResumeSlot(std::uint32_t index, std::int64_t frame) {
    // The handle is copied because resuming may reallocate slots_. The promise lives in the
    // coroutine frame, so p stays valid until Retire destroys it.
    Sequence::Handle handle = slots_[index].handle;
    SequencePromise& p = handle.promise();
    if (p.wait == WaitKind::Until) {
        p.until = nullptr;
    }
    p.wait = WaitKind::None;
    slots_[index].onStack = true;
    handle.resume();
    Slot& slot = slots_[index]; // the body may have grown slots_
    slot.onStack = false;
    if (handle.done()) {
        // A body that returns after a stop was requested counts as stopped, not as finished.
        Retire(index, !slot.stopRequested);
    } else if (slot.stopRequested) {
        Retire(index, false);
    } else {
        p.waitFrame = frame; // never resumed again on the frame it suspended
    }
}

void SequenceRunner::Resume(std::uint32_t index) {
    ResumeSlot(index, clock_.frameCount);
}

void SequenceRunner::Retire(std::uint32_t index, bool finishedNormally) {
    Slot& slot = slots_[index];
    if (!slot.handle) {
        return;
    }
    SequencePromise& p = slot.handle.promise();
    // Only a normal finish releases the parent. If the child was stopped, childRunning stays true
    // and the parent goes on waiting until it is stopped itself.
    if (finishedNormally && p.parent) {
        p.parent->childRunning = false;
    }
    // A child still running must not report to a parent that is gone.
    if (p.childRunning) {
        for (Slot& other : slots_) {
            if (other.handle && &other != &slot && other.handle.promise().parent == &p) {
                other.handle.promise().parent = nullptr;
            }
        }
    }
    if (slot.owner) {
        --slot.owner->runningSequences_;
    }
    slot.handle.destroy();
    slot.handle = {};
    slot.owner = nullptr;
    --running_;
    orderDirty_ = true;
    // ResumeAll may still reach this index through order_, so it is not reused before the pass is
    // over; a new sequence could otherwise be reached through the old entry.
    if (inPass_) {
        retired_.push_back(index);
    } else {
        free_.push_back(index);
    }
}

void SequenceRunner::ResumeAll() {
    inPass_ = true;
    const std::size_t count = order_.size();      // sequences started during the pass wait for the next
    const std::int64_t frame = clock_.frameCount; // no body steps the clock
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = order_[i];
        const Slot& slot = slots_[index];
        if (!slot.handle || slot.stopRequested) {
            continue;
        }
        if (Ready(slot.handle.promise())) {
            ResumeSlot(index, frame);
        }
    }
    inPass_ = false;
    Compact();
}

void SequenceRunner::Compact() {
    if (!orderDirty_) {
        return; // nothing ended since the last pass: the order holds live slots only
    }
    orderDirty_ = false;
    // Entries must be removed before their indices are released for reuse, while an empty handle
    // still marks them as ended.
    std::erase_if(order_, [this](std::uint32_t index) { return !slots_[index].handle; });
    free_.insert(free_.end(), retired_.begin(), retired_.end());
    retired_.clear();
}

bool SequenceRunner::IsRunning(SequenceRef ref) const {
    return !ref.Empty() && ref.slot < slots_.size() && slots_[ref.slot].generation == ref.generation &&
           slots_[ref.slot].handle;
}

void SequenceRunner::Stop(SequenceRef ref) {
    if (!IsRunning(ref)) {
        return;
    }
    RequestStop(ref.slot);
}

void SequenceRunner::RequestStop(std::uint32_t index) {
    // Destroying a coroutine that is executing is undefined, so ResumeSlot retires it when control
    // comes back.
    if (slots_[index].onStack) {
        slots_[index].stopRequested = true;
    } else {
        Retire(index, false);
    }
}

void SequenceRunner::StopOwnedBy(const Component* owner) {
    if (!owner || owner->runningSequences_ == 0) {
        return;
    }
    // Goes by index and covers all slots, so nested sequences started for the same owner are
    // stopped too.
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        Slot& slot = slots_[index];
        if (slot.handle && slot.owner == owner) {
            RequestStop(index);
        }
    }
}

void SequenceRunner::StopAll() {
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        if (slots_[index].handle) {
            RequestStop(index);
        }
    }
    // During a pass ResumeAll is indexing order_ up to a fixed count, so shrinking it here would
    // make that loop read past the end. The pass compacts when it finishes.
    if (!inPass_) {
        Compact();
    }
}

} // namespace engine
