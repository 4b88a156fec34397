#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 0, size = 0;
    Color color;
    // Its place in the order its system emitted particles: the same every frame of its life, so a
    // drawing that shows only some of them (reduced motion) keeps showing the same ones.
    std::uint32_t serial = 0;
};

// A simple emitter: while playing it emits `burst` particles at once and `rate` a second for
// `duration` seconds (again and again when looping), along its object's up axis with some spread,
// from its object's position or from anywhere in a box around it (`emitBox`, in world units);
// particles fall with `gravity` and die after `lifetime`. Random draws come from engine::Random,
// so a seeded run emits the same particles.
class ParticleSystem : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::ParticleSystem;
    bool loop = true;
    float duration = 5;
    float rate = 10;
    int burst = 0;
    float lifetime = 2;
    float speed = 5;
    float size = 1;
    Color startColor = Color::White();
    float gravity = 0;   // multiples of 9.81 downwards
    float spread = 0.3f; // 0: straight along up; 1: up to 45 degrees off it
    Vector3 emitBox{};   // the size of the box particles start in, centred on the object; 0: a point
    int maxParticles = 1000;
    bool playOnAwake = true;

    // Starts emitting from the beginning of the duration (with the child systems too).
    void Play(bool withChildren = true);
    // Stops emitting; particles alive finish their lives.
    void Stop(bool withChildren = true);
    // Turns looping on or off. Turning it on starts a system that is not playing (an effect shown
    // again); turning it off lets the running cycle and its particles finish.
    void SetLooping(bool looping);
    // Removes every particle at once.
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Playing: emitting, or a finished non-looping run whose particles are still alive.
    bool isPlaying() const { return run_.playing; }
    bool isEmitting() const { return run_.emitting; }
    const std::vector<Particle>& particles() const { return run_.particles; }

    void OnEnable() override;
    void Update() override;

    std::string_view TypeName() const override { return "ParticleSystem"; }

private:
    template <class Fn> void ForSelfAndChildren(bool withChildren, Fn fn);

    // What a run has done so far; a copy of the system (an instantiated template) starts afresh.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) = delete;
        std::vector<Particle> particles;
        float time = 0;
        float emitCarry = 0;
        std::uint32_t emitted = 0; // particles emitted so far, the serial of the next
        bool playing = false;
        bool emitting = false;
        bool played = false;
    };
    Run run_;
};

} // namespace engine
