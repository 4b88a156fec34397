#pragma once

#include <cstddef>

namespace engine {

// A sound without an end, made as it plays (background music): the mixer asks it for each next
// block, on the output's thread, and adds it under the voices before the master volume. Render
// must not allocate or block; what the main thread changes in it goes through atomics.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Adds the next `frames` samples, at `sampleRate` frames a second, to `out`.
    virtual void Render(float* out, std::size_t frames, int sampleRate) = 0;
};

} // namespace engine
