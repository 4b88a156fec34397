/*
 * Passes rating requests to one process-wide backend. With none installed, the first call creates
 * a NoRatingPrompt, and installing null leads back to that on the next call. SetBackend returns
 * null if no backend was in place yet.
 */
#include "engine/RatingPrompt.h"

#include "engine/ServiceSlot.h"

namespace engine {

namespace {

ServiceSlot<RatingBackend>& Slot() {
    static ServiceSlot<RatingBackend> slot;
    return slot;
}

RatingBackend& Backend() {
    return Slot().Get([] { return std::make_shared<NoRatingPrompt>(); });
}

} // namespace

bool RatingPrompt::CanRequestRating() {
    return Backend().CanRequestRating();
}
bool RatingPrompt::IsRatingRequestDisabled() {
    return Backend().IsRatingRequestDisabled();
}
void RatingPrompt::RequestRating() {
    Backend().RequestRating();
}
std::shared_ptr<RatingBackend> RatingPrompt::SetBackend(std::shared_ptr<RatingBackend> backend) {
    return Slot().Swap(std::move(backend));
}

} // namespace engine
