// The loose parts of a breakable's broken look. Once the owner is broken,
// every push it receives throws the parts (each with a random strength) and
// then sinks them out of sight; when the look goes back to its pool the parts
// return to their holders, still and active, for the next crate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/breakables/ScatteredParts.h"

namespace game {

class VisualVariantDestructible;

class BreakableParts : public eng::Component {
public:
    /// Throws every part along dir with force times a random factor, then hides them.
    void PushParts(const eng::Vector3& dir, float force);
    const ScatteredParts& Parts() const { return _parts; }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Vector2 _randForceMultiplier{1, 1};  ///< Range of the random factor on each part's force.
    PartsHideSettings _hide;
    eng::Ref<VisualVariantDestructible> _visualVariant;
    ScatteredParts _parts;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
