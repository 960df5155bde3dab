/*
 * Simulates particles on the CPU and turns the live ones into billboards. Update hands the frame's
 * game time to Simulate, which first moves and retires existing particles, then walks the clock
 * _time through the start delay and the cycles, emitting through EmitCycleSpan, Emit and EmitOne.
 * Collect only reads the particle list and adds it to the queue as one dynamic draw. Random values
 * come from a generator owned by each system, so a fixed nonzero seed repeats the same sequence.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxCyclesPerStep = 1000;  // a tiny looping duration must not spin forever

}  // namespace

void ParticleBurst::Reflect(Fields& f) {
    f("time", time);
    f("count", count);
}

void ParticleSettings::Reflect(Fields& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    f("startDelay", startDelay);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startRotation", startRotation);
    f("angularVelocity", angularVelocity);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("drag", drag);
    f("rateOverTime", rateOverTime);
    f("bursts", bursts);
    f("maxParticles", maxParticles);
    f("shape", shape);
    f("shapeAngle", shapeAngle);
    f("shapeRadius", shapeRadius);
    f("simulationSpace", simulationSpace);
    f("sizeOverLifetime", sizeOverLifetime);
    f("colorOverLifetime", colorOverLifetime);
    f("seed", seed);
}

float ParticleSystem::NextFloat() {
    // Zero marks a generator not yet seeded. The shifts below never turn a nonzero state into
    // zero, so seeding happens once and a later change of the seed setting has no effect. A zero
    // state would yield only zeros, hence the lowest bit forced on in the id's seed.
    if (_random == 0) {
        // Own stream, so effects never shift the game's random sequence.
        const auto fromId = static_cast<uint32_t>(InstanceId()) * 2654435761u;
        _random = _settings.seed != 0 ? static_cast<uint32_t>(_settings.seed) : (fromId | 1u);
    }
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is never
    // returned.
    return static_cast<float>(_random >> 8) / 16777216.f;
}

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _emitting = true;
    // The delay is a negative start time: with a startDelay of 0.5 the clock starts at -0.5 and
    // the cycle begins when it reaches 0.
    _time = -_clampLog.AtLeast(*this, "startDelay", _settings.startDelay, 0.f);
    _rateAccumulator = 0;
}

void ParticleSystem::Stop() {
    _emitting = false;
    _playing = false;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Emit(int count) {
    // With 490 of 500 particles alive, a request for 30 emits 10. Room is negative when
    // maxParticles was lowered below the live count, and the loop then emits nothing.
    const int room = _clampLog.AtLeast(*this, "maxParticles", _settings.maxParticles, 0) - ParticleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    const ParticleSettings& s = _settings;
    Vector3 direction = Vector3::Forward();
    Vector3 offset = Vector3::Zero();
    switch (s.shape) {
        case ParticleShape::Point: {
            // Uniform on the sphere: z in [-1, 1], angle around it.
            const float z = 2 * NextFloat() - 1;
            const float a = 2 * Mathf::PI * NextFloat();
            const float r = std::sqrt(std::max(0.f, 1 - z * z));
            direction = {r * std::cos(a), r * std::sin(a), z};
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            const float z = s.shape == ParticleShape::Sphere ? 2 * NextFloat() - 1 : NextFloat();
            const float a = 2 * Mathf::PI * NextFloat();
            const float r = std::sqrt(std::max(0.f, 1 - z * z));
            direction = {r * std::cos(a), r * std::sin(a), z};
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.125 lands at half the radius, inside which an eighth of the volume lies.
            offset = direction * (s.shapeRadius * std::cbrt(NextFloat()));
            break;
        }
        case ParticleShape::Cone: {
            const float half = _clampLog.Clamp(*this, "shapeAngle", s.shapeAngle, 0.f, 90.f) * Mathf::Deg2Rad;
            const float a = 2 * Mathf::PI * NextFloat();
            // The square root spreads the starts evenly over the base disc. The same value sets
            // the tilt, so particles fan out: at a half angle of 30 degrees a draw of 0.25 starts
            // halfway to the rim and leans 15 degrees.
            const float radial = std::sqrt(NextFloat());
            const float tilt = half * radial;
            direction = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
            offset = Vector3(std::cos(a), std::sin(a), 0) * (s.shapeRadius * radial);
            break;
        }
    }
    Particle p;
    const float speed = Range(s.startSpeed);
    if (s.simulationSpace == ParticleSpace::World) {
        const eng::Transform& t = Transform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(direction) * speed;
    } else {
        p.position = offset;
        p.velocity = direction * speed;
    }
    // The floor keeps the age / lifetime in Collect from dividing by zero.
    p.lifetime = std::max(Range(s.startLifetime), 1e-3f);
    p.size = std::max(Range(s.startSize), 0.f);
    p.rotation = Range(s.startRotation) * Mathf::Deg2Rad;
    p.angularVelocity = Range(s.angularVelocity) * Mathf::Deg2Rad;
    p.color = s.startColor;
    _particles.push_back(p);
}

// Emits for the part of a cycle from `from` up to but not including `to`, so a burst on the border
// of two steps fires once, in the later one. includeEnd is set for the last span of a run that
// does not loop, where no later step would fire a burst placed exactly at the duration.
void ParticleSystem::EmitCycleSpan(float from, float to, bool includeEnd) {
    // The fraction is carried over, so low rates work at short steps: 10 per second over 0.25 s
    // adds 2.5, emits 2 and keeps 0.5 for the next span.
    _rateAccumulator += _clampLog.AtLeast(*this, "rateOverTime", _settings.rateOverTime, 0.f) * (to - from);
    const int fromRate = static_cast<int>(_rateAccumulator);
    _rateAccumulator -= static_cast<float>(fromRate);
    Emit(fromRate);
    for (const ParticleBurst& b : _settings.bursts) {
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) Emit(b.count);
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    Vector3 gravity{0, -kGravity * _settings.gravityModifier, 0};
    // Local particles store velocity in the object's frame, so gravity is turned into it to keep
    // pulling down in the world when the object is tilted.
    if (_settings.simulationSpace == ParticleSpace::Local)
        gravity = Transform().InverseTransformDirection(gravity);
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. Without the floor at 0, a long step would
    // reverse the motion.
    const float keep = std::max(0.f, 1 - _clampLog.AtLeast(*this, "drag", _settings.drag, 0.f) * seconds);
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    const float duration = _clampLog.AtLeast(*this, "duration", _settings.duration, 1e-3f);
    float remaining = seconds;
    // One step may cross several cycles: with a looping duration of 1 and the clock at 0.8, a step
    // of 0.5 emits for 0.8 to 1 and then for 0 to 0.3. Time left when the cap is reached is
    // dropped.
    for (int cycles = 0; _emitting && remaining > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
        if (_time < 0) {  // start delay
            const float step = std::min(remaining, -_time);
            _time += step;
            remaining -= step;
            continue;
        }
        const float step = std::min(remaining, duration - _time);
        const bool reachesEnd = _time + step >= duration;
        EmitCycleSpan(_time, reachesEnd ? duration : _time + step, reachesEnd && !_settings.looping);
        _time = reachesEnd ? duration : _time + step;
        remaining -= step;
        if (reachesEnd) {
            if (_settings.looping) {
                _time = 0;
            } else {
                _emitting = false;
            }
        }
    }
    // A run that ended by itself counts as playing until its last particle dies, and Play does
    // nothing until then.
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (_settings.playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(eng::Time::DeltaTime());
}

void ParticleSystem::Collect(const RenderView& view, RenderQueue& queue) {
    if (_particles.empty()) return;
    const bool local = _settings.simulationSpace == ParticleSpace::Local;
    const eng::Transform& t = Transform();
    std::vector<Vector3> world(_particles.size());
    for (size_t i = 0; i < _particles.size(); ++i) {
        world[i] = local ? t.TransformPoint(_particles[i].position) : _particles[i].position;
    }
    std::vector<size_t> order(_particles.size());
    std::iota(order.begin(), order.end(), size_t{0});
    eng::Material* material = SharedMaterial();
    // Alpha blending depends on draw order, so the quads go in far to near; other blend modes keep
    // the list order and skip the sort.
    if (material->Blend() == BlendMode::Alpha) {
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return view.Depth(world[a]) > view.Depth(world[b]); });
    }
    const bool sizeCurve = _settings.sizeOverLifetime.Length() > 0;
    const Gradient& fade = _settings.colorOverLifetime;
    const bool colorCurve = !fade.ColorKeys().empty() || !fade.AlphaKeys().empty();
    // The indices added from here up to AddDynamic form one draw, so nothing else may add indices
    // to the queue in between.
    const uint32_t first = queue.NextIndex();
    for (size_t i : order) {
        const Particle& p = _particles[i];
        const float life = Mathf::Clamp01(p.age / p.lifetime);
        const float size = p.size * (sizeCurve ? _settings.sizeOverLifetime.Evaluate(life) : 1.f);
        const Color color = colorCurve ? p.color * fade.Evaluate(life) : p.color;
        queue.AddBillboard(view, world[i], Vector2(size, size) * 0.5f, p.rotation, color);
    }
    // The whole batch sorts against other items by the object's own depth, wherever its particles
    // have flown.
    queue.AddDynamic(*material, first, view.Depth(t.Position()), SortingOrder());
}

void ParticleSystem::Reflect(Fields& f) {
    Renderer::Reflect(f);
    _settings.Reflect(f);
}

}  // namespace eng
