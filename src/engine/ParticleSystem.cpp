#include "engine/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <class Fn> void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) {
        return;
    }
    for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // This system has already been handled above; a second call would fire its burst twice.
        if (child != this) {
            fn(*child);
        }
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.run_.played = true;
        ps.run_.time = 0;
        ps.run_.emitCarry = 0;
        ps.run_.playing = true;
        ps.run_.emitting = true;
        ps.Emit(ps.burst);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.run_.emitting = false;
        ps.run_.playing = !ps.run_.particles.empty();
    });
}

void ParticleSystem::SetLooping(bool looping) {
    loop = looping;
    if (looping && !isPlaying()) {
        Play(false);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.run_.particles.clear();
        ps.run_.playing = ps.run_.emitting;
    });
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) {
        return; // most frames of a steady emitter emit nothing
    }
    const Transform& t = transform();
    Vector3 origin = t.position();
    Vector3 up = t.up();
    const bool inBox = emitBox.x != 0 || emitBox.y != 0 || emitBox.z != 0;
    for (int i = 0; i < count && static_cast<int>(run_.particles.size()) < maxParticles; ++i) {
        Vector3 direction = (up + Random::insideUnitSphere() * spread).Normalized();
        Particle p;
        p.position = origin;
        if (inBox) {
            p.position += Vector3{emitBox.x * (Random::value() - 0.5f), emitBox.y * (Random::value() - 0.5f),
                                  emitBox.z * (Random::value() - 0.5f)};
        }
        p.velocity = direction * speed;
        p.lifetime = lifetime;
        p.size = size;
        p.color = startColor;
        p.serial = run_.emitted++;
        run_.particles.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    // Play sets played, so enabling the object again does not restart the effect.
    if (playOnAwake && !run_.played) {
        Play(false);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (run_.emitting) {
        run_.time += dt;
        float emitTime = dt;
        if (run_.time >= duration && duration > 0) {
            if (loop) {
                run_.time = std::fmod(run_.time, duration);
            } else {
                // Only the part of the frame before the end emits: with duration 1, time 1.05 and
                // dt 0.1, that is 0.05 seconds. A duration of 0 or less never ends by itself.
                emitTime = std::max(0.0f, dt - (run_.time - duration));
                run_.emitting = false;
            }
        }
        run_.emitCarry += rate * emitTime;
        // The fraction is carried over so that low rates still emit: at rate 10 and 0.016 seconds
        // a frame, 0.16 builds up each frame and the seventh reaches 1.12, giving one particle and
        // leaving 0.12.
        int count = static_cast<int>(run_.emitCarry);
        run_.emitCarry -= static_cast<float>(count);
        Emit(count);
    }
    Vector3 fall{0, -9.81f * gravity * dt, 0};
    for (Particle& p : run_.particles) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(run_.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Must follow the removal above, so that playing ends in the same frame as the last particle.
    if (!run_.emitting && run_.particles.empty()) {
        run_.playing = false;
    }
}

} // namespace engine
