// The save service's limits per client address, counted in the database so that every server process
// behind one address shares them: slots created, link codes tried and wrong tokens, each in a fixed
// window (an hour or a minute). A try of a link code counts before it is checked, right or wrong, so
// that requests at once cannot slip past the limit together. Past a limit every request of that kind from the
// address waits until the window ends, right or wrong, so that a guesser learns nothing from a lucky try.
#pragma once

#include "saves/SaveStore.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace saves {

enum class Attempt { SlotCreated, CodeTried, WrongToken };

struct LimitSettings {
    int64_t slotsPerHour = 20;
    int64_t codeTriesPerMinute = 10;
    int64_t wrongTokensPerMinute = 10;
};

class AttemptLimits {
public:
    explicit AttemptLimits(LimitSettings settings) : settings_(settings) {}

    // Seconds until the address may try this kind again; 0 when it is under the limit.
    int64_t RetryAfter(SaveStore& store, const std::string& address, Attempt kind, Millis now) const;
    // Counts one attempt (and now and then forgets the windows long over).
    void Count(SaveStore& store, const std::string& address, Attempt kind, Millis now);
    // Counts one attempt first and then tells whether it was within the limit (0) or how long to wait:
    // requests at once from one address cannot all pass a check made before any of them is counted.
    int64_t Take(SaveStore& store, const std::string& address, Attempt kind, Millis now);

private:
    struct Rule {
        const char* name;
        int64_t limit;
        Millis window;
    };
    Rule RuleFor(Attempt kind) const;
    void SweepNowAndThen(SaveStore& store, Millis now);

    LimitSettings settings_;
    std::atomic<Millis> lastSweep_{0};
};

} // namespace saves
