#include "game/combat/missiles/ShotGunMissile.h"

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/combat/fx/TracerFx.h"
#include "game/core/Pool.h"

namespace game {

void ShotGunMissile::HitComplete(const eng::Vector3& hitPos, const eng::Vector3& normal) {
    if (_hitComplete || IsIdleInPool()) return;
    // The tracer is written now, onto an effect of its own: the pellet itself is back in its pool
    // before the frame ends.
    const eng::Vector3 origin = _originPos;
    if (_tracerTemplate) {
        auto* prototype = _tracerTemplate->GetComponent<TracerFx>();
        if (!prototype) {
            eng::Fail(GameObject().Name(), "_tracerTemplate '" + _tracerTemplate.Id() + "' is not a TracerFx",
                      "the shot shows no tracer");
        } else if (Pool* pool = Pool::Instance()) {
            if (auto* tracer = dynamic_cast<TracerFx*>(
                    pool->CreateObject(prototype, nullptr, origin, eng::Quaternion::Identity()))) {
                tracer->SetPoints(origin, hitPos);
            }
        }
    }
    InstantMissile::HitComplete(hitPos, normal);
}

void ShotGunMissile::Reflect(eng::Fields& f) {
    InstantMissile::Reflect(f);
    f("_tracerTemplate", _tracerTemplate);
}

}  // namespace game
