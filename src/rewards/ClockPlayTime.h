#pragma once

#include <optional>

// The game's playing time, in seconds in the foreground, since the network clock's last reading that
// became the reference: the part of the time between two readings that was no time away, since
// the countdowns already ran it down while the game was open. Saved in whole seconds under its own
// key (the fraction stays in memory). Unknown until the key exists or a reading sets it to 0: a
// save from before it was kept measures its time away as it always did.
class ClockPlayTime {
public:
    // Takes the saved seconds, if any, as the game starts.
    void Load();
    // A frame in the foreground; writes the key whenever a whole second is reached.
    void Add(double seconds);
    // Writes the whole seconds (going to the background, closing).
    void Write();
    // A reading became the reference: 0 seconds from now on, known and written.
    void Restart();

    // Nothing when unknown.
    std::optional<double> seconds() const { return seconds_; }

private:
    // False once the saved game under this session was replaced (its key no longer holds what this
    // session wrote): the count belongs to the old game and is kept no more.
    bool StoreIsOurs() const;

    std::optional<double> seconds_;
    long long written_ = 0; // the whole seconds last written or loaded
};
