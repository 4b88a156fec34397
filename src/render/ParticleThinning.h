#pragma once

// Which particles a calm frame (reduced motion) draws of a busy system: one in `stride`, picked by
// the particles' serials, so that a particle shown stays shown. A system's stride comes from how
// many particles it has alive and is meant to have (its burst, or its rate over a lifetime); it only
// grows while particles are alive, and starts afresh once the system is empty. Internal to the
// drawing layer.

#include <cstdint>
#include <unordered_map>

namespace engine {
class ParticleSystem;
struct Particle;
} // namespace engine

namespace render {

class ParticleThinning {
public:
    // At most about this many particles of one system are drawn in a calm frame.
    static constexpr int kCalmParticles = 12;

    // The stride for this frame (1: every particle). Call once per system per frame.
    int Stride(const engine::ParticleSystem& system);
    static bool Shown(const engine::Particle& particle, int stride);

private:
    std::unordered_map<const engine::ParticleSystem*, int> strides_;
};

} // namespace render
