#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

constexpr float kLift = 0.02f;  // above the ground, so the disc does not fight it for depth
constexpr float kMaxLean = 3;   // caster heights: a low sun would throw shadows across the field

// An axis of the object laid flat on the ground; fallback where it points straight up or down.
Vector3 Flat(Vector3 axis, Vector3 fallback) {
    axis.y = 0;
    const Vector3 flat = axis.Normalized();
    return flat == Vector3::Zero() ? fallback : flat;
}

}  // namespace

BlobShadow::BlobShadow() : Renderer("unlit", BlendMode::Alpha, "softDisc") {
    _color = Color::Black();
    _renderQueue = RenderQueues::kShadows;
}

bool BlobShadow::Placement(Vector3& groundPoint, float& opacity) const {
    const Vector3 origin = Transform().Position() + _offset;
    float groundY = origin.y;
    if (Engine* engine = Engine::Current()) {
        if (const RenderSystem* system = engine->FindSystem<RenderSystem>();
            system && system->HasGroundProbe()) {
            const std::optional<float> hit = system->ProbeGround(origin);
            if (!hit) return false;
            groundY = *hit;
        }
    }
    const float height = std::max(origin.y - groundY, 0.f);
    opacity = _opacity *
              std::clamp(1 - height / _clampLog.AtLeast(*this, "fadeHeight", _fadeHeight, 1e-3f), 0.f, 1.f);
    groundPoint = {origin.x, groundY + kLift, origin.z};
    return opacity > 0;
}

Vector3 BlobShadow::LightLean() const {
    if (!(_casterHeight > 0)) return Vector3::Zero();
    Engine* engine = Engine::Current();
    const RenderSystem* system = engine ? engine->FindSystem<RenderSystem>() : nullptr;
    const Light* light = system ? system->MainLight() : nullptr;
    if (!light) return Vector3::Zero();
    const Vector3 d = light->Direction();
    if (d.y > -1e-3f) return Vector3::Zero();
    Vector3 lean{d.x * _casterHeight / -d.y, 0, d.z * _casterHeight / -d.y};
    const float length = lean.Magnitude(), most = kMaxLean * _casterHeight;
    if (length > most) lean = lean * (most / length);
    return lean;
}

void BlobShadow::Collect(const RenderView& view, RenderQueue& queue) {
    Vector3 ground;
    float opacity = 0;
    if (!Placement(ground, opacity)) return;
    eng::Material* material = SharedMaterial();
    const Color tint = Color::White().WithAlpha(opacity);
    const float radius = _clampLog.AtLeast(*this, "radius", _radius, 0.01f);
    const bool shaped = _extent.x > 0 || _extent.y > 0;
    const Vector3 rightAxis = shaped ? Flat(Transform().Right(), Vector3::Right()) : Vector3::Right();
    const Vector3 forwardAxis = shaped ? Flat(Transform().Forward(), Vector3::Forward()) : Vector3::Forward();
    float halfRight = _extent.x > 0 ? _extent.x : radius;
    float halfForward = _extent.y > 0 ? _extent.y : radius;
    // Leaning: the shadow covers the foot and the shadow of the top, so it moves half the lean
    // and grows by half of it along each of its axes.
    const Vector3 lean = LightLean();
    const Vector3 center = ground + lean / 2;
    halfRight += std::fabs(Vector3::Dot(lean, rightAxis)) / 2;
    halfForward += std::fabs(Vector3::Dot(lean, forwardAxis)) / 2;
    const Vector3 right = rightAxis * halfRight, forward = forwardAxis * halfForward;
    const uint32_t first = queue.NextIndex();
    queue.AddQuad(center - right - forward, center + right - forward, center + right + forward,
                  center - right + forward, Vector3::Up(), tint);
    queue.AddDynamic(*material, first, view.Depth(center), SortingOrder());
}

void BlobShadow::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("radius", _radius);
    f("opacity", _opacity);
    f("offset", _offset);
    f("fadeHeight", _fadeHeight);
    f("extent", _extent);
    f("casterHeight", _casterHeight);
}

}  // namespace eng
