#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PrefabFields;

/// A billboard particle effect. Particles are simulated on game time in Update, headless too
/// (cheaply: a few hundred points at most), in world space, so that the play state, the particle
/// count and the main duration behave the same with and without a window. The effect's name is its
/// object's name ("bubbles"). Its random numbers come from its own generator, never the game's, so
/// effects do not change the game's seeded sequence.
///
/// Particles leave the object's position (spread over `shapeRadius`) along its +z within a cone of
/// `coneAngle` degrees, fall by `gravityModifier` × 9.81 units/s², grow from `startSize` to
/// `startSize × endSizeFactor`, and fade from `startColor` to `endColor` over their life.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };

    /// The main duration: one emission cycle in seconds. A non-looping effect emits for this long.
    float duration = 2.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    float endSizeFactor = 1.0f;
    Color startColor = Color::Rgb(1.0f, 1.0f, 1.0f);
    Color endColor = Color::Rgb(1.0f, 1.0f, 1.0f).WithAlpha(0.0f);
    float gravityModifier = 0.0f;
    /// Particles per second while emitting; may change at any time.
    float emissionRate = 10.0f;
    /// Particles emitted at once at the start of every cycle.
    int burstCount = 0;
    int maxParticles = 200;
    float coneAngle = 25.0f;
    float shapeRadius = 0.1f;

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    /// Starts (or restarts after a stop) emitting from the beginning of a cycle.
    void Play();
    /// Stops emitting at once; particles already out live to the end of their life.
    void Stop();
    /// Removes every particle.
    void Clear() { _particles.clear(); }
    /// Emits `count` particles now.
    void Emit(int count);

    /// Between Play and Stop, and for a non-looping effect until its last particle has died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Seconds into the current cycle.
    float time() const { return _cycleTime; }

    /// Size and colour of a particle at its age (for the renderer).
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;

    /// Advances by `deltaTime` seconds (Update calls it with the game's delta time).
    void Simulate(float deltaTime);

    void ReadFields(const PrefabFields& fields);
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float NextUnit();
    Vec3 RandomDirectionInCone();

    std::vector<Particle> _particles;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;  // fractional particles owed to the emission rate
    bool _playing = false;
    bool _emitting = false;
    bool _burstDone = false;
    uint32_t _randomState;
};

}  // namespace engine
