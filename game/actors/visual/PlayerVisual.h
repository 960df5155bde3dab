// The soldier's body: besides what every visual does it carries the weapon of
// the stored current-weapon setting on its mount points (a pistol in each hand,
// any other weapon in the first).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/actors/visual/ActorVisualBase.h"

namespace game {

class PlayerVisual : public ActorVisualBase {
public:
    /// The painter's painted share; 1 without a painter. [Limit: 0..1]
    float GetPaintedColor() const;
    const std::vector<eng::Ref<eng::Transform>>& WeaponMountPoints() const { return _weaponMountPoints; }
    /// Carries the named weapon: an empty name keeps the authored equipment (with a warning).
    void ChangeWeapon(const std::string& weaponName);

    void Reflect(eng::Fields& f) override;

protected:
    void FollowOwner(game::Actor& owner) override;

private:
    std::vector<eng::Ref<eng::Transform>> _weaponMountPoints;  ///< First: the main hand.
};

}  // namespace game
