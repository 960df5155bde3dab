#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

constexpr float kLift = 0.02f;  // above the ground, so the disc does not fight it for depth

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

void BlobShadow::Collect(const RenderView& view, RenderQueue& queue) {
    Vector3 ground;
    float opacity = 0;
    if (!Placement(ground, opacity)) return;
    eng::Material* material = SharedMaterial();
    const Color tint = Color::White().WithAlpha(opacity);
    const float radius = _clampLog.AtLeast(*this, "radius", _radius, 0.01f);
    const Vector3 right = Vector3::Right() * radius;
    const Vector3 forward = Vector3::Forward() * radius;
    const uint32_t first = queue.NextIndex();
    queue.AddQuad(ground - right - forward, ground + right - forward, ground + right + forward,
                  ground - right + forward, Vector3::Up(), tint);
    queue.AddDynamic(*material, first, view.Depth(ground), SortingOrder());
}

void BlobShadow::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("radius", _radius);
    f("opacity", _opacity);
    f("offset", _offset);
    f("fadeHeight", _fadeHeight);
}

}  // namespace eng
