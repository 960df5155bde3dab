// Small effects: hits, muzzle flashes, explosions, splashes. Particles are
// emitted by rate and in bursts from a point, sphere, hemisphere or cone (the
// cone and hemisphere open along the object's forward axis), fly with gravity
// and drag, and change size and colour over their life. The simulation runs on
// scaled game time in Update, headless too; drawing makes camera-facing quads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClampLog.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class ParticleShape { Point, Sphere, Hemisphere, Cone };
enum class ParticleSpace {
    World,  ///< Particles stay where they were emitted when the object moves.
    Local,  ///< Particles move with the object.
};

struct ParticleBurst {
    /// When in the cycle the burst fires. [Limit: >= 0] [Units: s]
    float time = 0;
    /// Particles emitted at once. [Limit: >= 0] [Units: particles]
    int count = 10;
    void Reflect(Fields& f);
};

// Values outside their limits are clamped where they are used, with one warning per particle
// system and field.
struct ParticleSettings {
    /// One emission cycle. [Limit: >= 0.001] [Units: s]
    float duration = 1;
    bool looping = false;
    /// Play when first enabled.
    bool playOnAwake = true;
    /// Wait before the first cycle. [Limit: >= 0] [Units: s]
    float startDelay = 0;
    /// Life of a particle, random in [x, y]. [Units: s]
    Vector2 startLifetime{1, 1};
    /// Random in [x, y]. [Units: m/s]
    Vector2 startSpeed{2, 4};
    /// Random in [x, y]. [Units: m]
    Vector2 startSize{0.2f, 0.3f};
    /// Random in [x, y]. [Units: degrees]
    Vector2 startRotation{0, 360};
    /// Random in [x, y]. [Units: deg/s]
    Vector2 angularVelocity{0, 0};
    Color startColor = Color::White();
    /// Gravity downwards as a multiple of 9.81 m/s². [Units: g]
    float gravityModifier = 0;
    /// Fraction of speed lost per second. [Limit: >= 0] [Units: 1/s]
    float drag = 0;
    /// Emission while playing; 0 is off. [Limit: >= 0] [Units: particles/s]
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;
    /// Live particles at most. [Limit: >= 0] [Units: particles]
    int maxParticles = 500;
    ParticleShape shape = ParticleShape::Cone;
    /// Cone half angle. [Limit: 0..90] [Units: degrees]
    float shapeAngle = 25;
    /// Emission radius. [Limit: >= 0] [Units: m]
    float shapeRadius = 0.1f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    Curve sizeOverLifetime;      ///< Multiplies the start size at life 0..1; no keys: 1.
    Gradient colorOverLifetime;  ///< Multiplies the start colour at life 0..1; no keys: white.
    int seed = 0;                ///< 0: a seed from the object's id.

    void Reflect(Fields& f);
};

struct Particle {
    Vector3 position;  ///< World, or local for ParticleSpace::Local.
    Vector3 velocity;
    float age = 0;                 ///< Seconds lived.
    float lifetime = 1;            ///< Seconds it lives.
    float size = 1;                ///< Start size.
    float rotation = 0;            ///< Radians.
    float angularVelocity = 0;     ///< Radians per second.
    Color color = Color::White();  ///< Start colour.
};

class ParticleSystem final : public Renderer {
public:
    ParticleSystem() : Renderer("unlit", BlendMode::Alpha, "softDisc") {}

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }

    /// Starts (or restarts after Stop) a cycle from its beginning; nothing while already playing.
    void Play();
    /// Stops emitting; live particles fly on to the end of their lives.
    void Stop();
    /// Stops emitting and removes every live particle.
    void StopAndClear();
    /// Removes every live particle.
    void Clear() { _particles.clear(); }
    /// Emits count particles at once (also when not playing). Limited by maxParticles.
    void Emit(int count);
    /// Advances by seconds of game time (Update does it with Time::DeltaTime()).
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Seconds into the current cycle (negative during the start delay).
    float PlaybackTime() const { return _time; }

    void OnEnable() override;
    void Update() override;
    void Collect(const RenderView& view, RenderQueue& queue) override;
    /// Renderer fields plus every ParticleSettings field by its name.
    void Reflect(Fields& f) override;

private:
    void EmitOne();
    float NextFloat();  // [0, 1)
    float Range(Vector2 range) { return range.x + (range.y - range.x) * NextFloat(); }
    void EmitCycleSpan(float from, float to, bool includeEnd);

    ParticleSettings _settings;
    ClampLog _clampLog;  // what was reported of _settings
    std::vector<Particle> _particles;
    float _time = 0;
    float _rateAccumulator = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _awoken = false;
    uint32_t _random = 0;
};

}  // namespace eng
