#pragma once

#include "engine/Sequence.h"
#include "engine/Time.h"

#include <vector>

namespace engine {

class Component;

// Runs every timed sequence of the engine. Each sequence belongs to a component; it ends when it
// returns, when it is stopped, or when its component's object is disabled or destroyed.
class SequenceRunner {
public:
    explicit SequenceRunner(const Clock& clock) : clock_(clock) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence at once up to its first wait. Returns an empty ref if it ended there.
    SequenceRef Start(Sequence sequence, Component* owner);
    // Starts a sequence another sequence waits for; returns false if it ended at once.
    bool StartChild(Sequence child, SequencePromise& parent);

    // Resumes every sequence whose wait is over, in the order they were started. A sequence
    // never resumes on the frame it suspended.
    void ResumeAll();

    bool IsRunning(SequenceRef ref) const;
    void Stop(SequenceRef ref);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    std::size_t RunningCount() const { return running_; }

    const Clock& clock() const { return clock_; }

private:
    struct Slot {
        Sequence::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool stopRequested = false;
        bool onStack = false; // its body is running right now (sequences can start sequences)
    };

    std::uint32_t Allocate(Sequence::Handle handle, Component* owner);
    // Resumes a slot's coroutine and retires it if it ended or was stopped meanwhile.
    void Resume(std::uint32_t index);
    void ResumeSlot(std::uint32_t index, std::int64_t frame);
    bool Ready(const SequencePromise& p) const;
    void Retire(std::uint32_t index, bool finishedNormally);
    // Retires at once, or when the body suspends if it is running right now.
    void RequestStop(std::uint32_t index);
    void Compact();

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> order_; // slot indices in start order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> retired_; // freed during a pass; reusable after it
    std::size_t running_ = 0;
    bool inPass_ = false;
    bool orderDirty_ = false; // a slot was retired since the last Compact
};

} // namespace engine
