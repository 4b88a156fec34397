#include "saves/AttemptLimits.h"

namespace saves {
namespace {

constexpr Millis kMinute = 60 * 1000;
constexpr Millis kHour = 60 * kMinute;
// Windows are at most an hour long: anything older than two is of no more use.
constexpr Millis kKeepWindows = 2 * kHour;
constexpr Millis kSweepEvery = 5 * kMinute;

Millis WindowStart(Millis now, Millis window) {
    return now - now % window;
}

int64_t SecondsLeft(Millis start, Millis window, Millis now) {
    return (start + window - now + 999) / 1000;
}

} // namespace

AttemptLimits::Rule AttemptLimits::RuleFor(Attempt kind) const {
    switch (kind) {
    case Attempt::SlotCreated:
        return {"slot created", settings_.slotsPerHour, kHour};
    case Attempt::CodeTried:
        return {"link code tried", settings_.codeTriesPerMinute, kMinute};
    case Attempt::WrongToken:
        break;
    }
    return {"wrong token", settings_.wrongTokensPerMinute, kMinute};
}

int64_t AttemptLimits::RetryAfter(SaveStore& store, const std::string& address, Attempt kind,
                                  Millis now) const {
    const Rule rule = RuleFor(kind);
    const Millis start = WindowStart(now, rule.window);
    if (store.Attempts(address, rule.name, start) < rule.limit) {
        return 0;
    }
    return SecondsLeft(start, rule.window, now);
}

void AttemptLimits::Count(SaveStore& store, const std::string& address, Attempt kind, Millis now) {
    const Rule rule = RuleFor(kind);
    store.CountAttempt(address, rule.name, WindowStart(now, rule.window));
    SweepNowAndThen(store, now);
}

int64_t AttemptLimits::Take(SaveStore& store, const std::string& address, Attempt kind, Millis now) {
    const Rule rule = RuleFor(kind);
    const Millis start = WindowStart(now, rule.window);
    const int64_t count = store.CountAttempt(address, rule.name, start);
    SweepNowAndThen(store, now);
    return count <= rule.limit ? 0 : SecondsLeft(start, rule.window, now);
}

void AttemptLimits::SweepNowAndThen(SaveStore& store, Millis now) {
    Millis last = lastSweep_.load();
    if (now - last >= kSweepEvery && lastSweep_.compare_exchange_strong(last, now)) {
        store.ForgetAttemptsBefore(now - kKeepWindows);
    }
}

} // namespace saves
