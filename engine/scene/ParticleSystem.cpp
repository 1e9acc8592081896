/*
 * Simulates one particle effect in world space and computes each particle's size and colour from
 * its age. Play starts a cycle; Update then passes the frame's time to Simulate, which moves and
 * expires old particles before emitting new ones, so a fresh particle is first moved in the next
 * step. _playing, _emitting and _cycleTime carry the cycle between steps. Stop ends emission but
 * leaves live particles to later Simulate calls.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneList.h"

namespace engine {

namespace {

// The counter is shared by all instances and atomic, and it advances with each construction.
// Setting the lowest bit keeps the seed from being zero, a state xorshift can never leave.
uint32_t NextSeed() {
    static std::atomic<uint32_t> counter{0x9E3779B9u};
    return counter.fetch_add(0x6D2B79F5u) | 1u;
}

constexpr float kGravity = 9.81f;

}  // namespace

ParticleSystem::ParticleSystem() : _randomState(NextSeed()) {}

// Copies the settings only: the new effect starts with no particles, not playing, and with its own
// seed so that it doesn't repeat the source's random sequence.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      endSizeFactor(other.endSizeFactor),
      startColor(other.startColor),
      endColor(other.endColor),
      gravityModifier(other.gravityModifier),
      emissionRate(other.emissionRate),
      burstCount(other.burstCount),
      maxParticles(other.maxParticles),
      coneAngle(other.coneAngle),
      shapeRadius(other.shapeRadius),
      _randomState(NextSeed()) {}

ParticleSystem::~ParticleSystem() { SceneList<ParticleSystem>::Remove(this); }

void ParticleSystem::Play() {
    _playing = true;
    _emitting = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    _burstDone = false;
}

void ParticleSystem::Stop() {
    _playing = false;
    _emitting = false;
}

float ParticleSystem::NextUnit() {
    // xorshift32: cheap, and private to this effect.
    _randomState ^= _randomState << 13;
    _randomState ^= _randomState >> 17;
    _randomState ^= _randomState << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(_randomState >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::RandomDirectionInCone() {
    const float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap.
    // With 25 degrees it lies between about 0.906 and 1.
    const float cosTheta = 1.0f - NextUnit() * (1.0f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = NextUnit() * 2.0f * glm::pi<float>();
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        const Vec3 local = RandomDirectionInCone();
        const Vec3 direction = rotation * local;
        const Vec3 offset = rotation * Vec3(local.x, local.y, 0.0f) * (shapeRadius * NextUnit());
        // Speed varies from 75 to 125 percent: startSpeed 2 gives 1.5 up to 2.5.
        const float speed = startSpeed * (0.75f + 0.5f * NextUnit());
        // The floor keeps the lifetime positive, which SizeOf and ColorOf need as a divisor.
        const float lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * NextUnit()));
        _particles.push_back({origin + offset, direction * speed, 0.0f, lifetime});
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.age += deltaTime;
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        if (!_burstDone) {
            Emit(burstCount);
            _burstDone = true;
        }
        const float cycleLeft = std::max(0.0f, duration - _cycleTime);
        // A one-shot effect emits only for what is left of its duration: at 1.9 s of 2, a 0.5 s
        // step counts as 0.1 s.
        const float emittingFor = looping ? deltaTime : std::min(deltaTime, cycleLeft);
        _emitDebt += std::max(0.0f, emissionRate) * emittingFor;
        // Whole particles are emitted and the fraction is carried over. At 10 per second and 0.04
        // s steps the debt runs 0.4, 0.8, 1.2, so the third step emits one and keeps 0.2.
        const int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
        _cycleTime += deltaTime;
        if (_cycleTime >= duration) {
            if (looping) {
                // The overshoot carries into the next cycle: 2.1 s of a 2 s cycle becomes 0.1. The
                // lower bound avoids fmod by zero, which gives NaN.
                _cycleTime = std::fmod(_cycleTime, std::max(duration, 1e-3f));
                _burstDone = false;
            } else {
                _emitting = false;
            }
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    return startSize * (1.0f + (endSizeFactor - 1.0f) * t);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Lerp(startColor, endColor, std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::ReadFields(const PrefabFields& fields) {
    duration = fields.Float("duration", duration);
    looping = fields.Bool("looping", looping);
    playOnAwake = fields.Bool("playOnAwake", playOnAwake);
    startLifetime = fields.Float("startLifetime", startLifetime);
    startSpeed = fields.Float("startSpeed", startSpeed);
    startSize = fields.Float("startSize", startSize);
    endSizeFactor = fields.Float("endSizeFactor", endSizeFactor);
    startColor = fields.Color("startColor", startColor);
    endColor = fields.Color("endColor", endColor);
    gravityModifier = fields.Float("gravityModifier", gravityModifier);
    emissionRate = fields.Float("emissionRate", emissionRate);
    burstCount = fields.Int("burstCount", burstCount);
    maxParticles = fields.Int("maxParticles", maxParticles);
    coneAngle = fields.Float("coneAngle", coneAngle);
    shapeRadius = fields.Float("shapeRadius", shapeRadius);
    // Awake already started an effect that was added to an active object: undo that.
    if (!playOnAwake && _playing && _cycleTime == 0.0f && _particles.empty()) Stop();
}

void ParticleSystem::Awake() {
    if (playOnAwake && !gameObject()->isAsset()) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }
void ParticleSystem::OnEnable() { SceneList<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { SceneList<ParticleSystem>::Remove(this); }

}  // namespace engine
