#include "render/ParticleThinning.h"

#include "engine/ParticleSystem.h"

#include <algorithm>

namespace render {

namespace {

// How many particles the system's settings keep alive at once, at most.
float MeantAlive(const engine::ParticleSystem& s) {
    const float emitting = s.loop ? s.lifetime : std::min(s.lifetime, s.duration);
    return static_cast<float>(std::max(s.burst, 0)) + std::max(s.rate, 0.0f) * std::max(emitting, 0.0f);
}

// The smallest power of two that leaves at most kCalmParticles of `count`: growing by doubling,
// a stride only ever hides some of the particles it showed, never shows others instead.
int StrideFor(float count) {
    int stride = 1;
    while (count / static_cast<float>(stride) > ParticleThinning::kCalmParticles && stride < (1 << 20))
        stride *= 2;
    return stride;
}

} // namespace

int ParticleThinning::Stride(const engine::ParticleSystem& system) {
    const std::size_t alive = system.particles().size();
    if (alive == 0) {
        strides_.erase(&system);
        return 1;
    }
    if (strides_.size() > 512)
        strides_.clear(); // systems destroyed while their particles flew
    const int needed = StrideFor(std::max(MeantAlive(system), static_cast<float>(alive)));
    int& stride = strides_[&system];
    stride = std::max(stride, needed);
    return stride;
}

bool ParticleThinning::Shown(const engine::Particle& particle, int stride) {
    return stride <= 1 || particle.serial % static_cast<std::uint32_t>(stride) == 0;
}

} // namespace render
