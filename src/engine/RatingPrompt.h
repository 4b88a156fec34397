#pragma once

#include <memory>

namespace engine {

// The store's rating prompt. The desktop and the web page have no store to rate in: their prompt
// cannot request, so the game times no request.

class RatingBackend {
public:
    virtual ~RatingBackend() = default;
    virtual bool CanRequestRating() = 0;
    virtual bool IsRatingRequestDisabled() = 0;
    virtual void RequestRating() = 0;
};

class RatingPrompt {
public:
    static bool CanRequestRating();
    static bool IsRatingRequestDisabled();
    static void RequestRating();
    // Installs a backend (null: the platform's) and returns the one it replaces.
    static std::shared_ptr<RatingBackend> SetBackend(std::shared_ptr<RatingBackend> backend);
};

// No store here: nothing can be requested.
class NoRatingPrompt : public RatingBackend {
public:
    bool CanRequestRating() override { return false; }
    bool IsRatingRequestDisabled() override { return true; }
    void RequestRating() override {}
};

} // namespace engine
