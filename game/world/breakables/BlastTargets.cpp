#include "game/world/breakables/BlastTargets.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IDamageSource.h"
#include "game/core/PoolableObject.h"
#include "game/world/ColliderLookup.h"

namespace game {

bool BlastTargets::Entry::Alive() const {
    const eng::Component* component = holder.Get();
    if (!component || !component->IsActiveAndEnabled() || receiver->IsDead()) return false;
    const auto* poolable = dynamic_cast<const PoolableObject*>(component);
    return !poolable || !poolable->IsIdleInPool();
}

bool BlastTargets::InSight(const eng::Vector3& from, const eng::Vector3& to) {
    const eng::Vector3 along = to - from;
    const float distance = along.Magnitude();
    if (distance < 1e-4f) return true;
    for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(from, along, distance)) {
        if (hit.collider && !FindOnCollider<IDamageReceiver>(*hit.collider)) return false;
    }
    return true;
}

std::vector<BlastTargets::Entry> BlastTargets::Collect(const IDamageSource& source, float radius) {
    const eng::Vector3 centre = source.GetWorldPos();
    std::vector<std::pair<float, Entry>> found;
    // Props that break by walking into them have only a trigger: the blast must reach them too.
    for (eng::Collider* collider : eng::Physics::OverlapSphere(
             centre, std::max(radius, 0.0f), eng::LayerMask::All(), eng::QueryTriggerInteraction::Collide)) {
        IDamageReceiver* receiver = FindOnCollider<IDamageReceiver>(*collider);
        if (!receiver || receiver->IsDead() || receiver->GetInstanceID() == source.GetInstanceID()) continue;
        if (!IsHostile(source.GetFraction(), receiver->GetFraction())) continue;
        auto* holder = dynamic_cast<eng::Component*>(receiver);
        if (!holder) continue;
        const bool known = std::any_of(found.begin(), found.end(), [receiver](const auto& item) {
            return item.second.receiver == receiver;
        });
        if (known) continue;
        const eng::Vector3 aim = receiver->GetWorldPos() + receiver->GetAimOffset();
        if (!InSight(centre + eng::Vector3::Up() * 0.5f, aim)) continue;
        found.push_back({eng::Vector3::Distance(centre, receiver->GetWorldPos()), Entry{holder, receiver}});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (auto& item : found)
        entries.push_back(std::move(item.second));
    return entries;
}

}  // namespace game
