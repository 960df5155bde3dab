// The fighting ground of the combat tests with the game's real weapon, missile
// and effect templates: equips a weapon on an actor, launches one missile by
// hand, and finds the effects a flight left behind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/actors/Actor.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/combat/missiles/MissileBase.h"
#include "game/combat/weapons/WeaponBase.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/SetField.h"

namespace game::test {

class WeaponTest : public CombatTest {
protected:
    void SetUp() override;

    /// The template's prototype (a test failure when it does not load).
    eng::GameObject* Template(const std::string& id);
    /// A weapon rented from the pool, held 1 m up and 0.3 m ahead of the carrier, assigned to it.
    template <class T = WeaponBase>
    T& Equip(const std::string& id, Actor& carrier) {
        auto* weapon = dynamic_cast<T*>(RentWeapon(id, carrier));
        EXPECT_NE(weapon, nullptr) << id;
        return *weapon;
    }
    /// A missile rented from the pool at pos, turned along dir, launched for owner.
    MissileBase& Launch(const std::string& id, Actor& owner, const eng::Vector3& pos, const eng::Vector3& dir,
                        float range = 20);
    /// The rented (active) effects whose object is named name.
    std::vector<FxPoolable*> ActiveFx(const std::string& name);
    /// The rented missiles (active) of any kind.
    std::vector<MissileBase*> ActiveMissiles();
    /// An "Obstacle"-layer box that stops missiles.
    eng::GameObject& AddStopperWall(const eng::Vector3& center, const eng::Vector3& size);

private:
    WeaponBase* RentWeapon(const std::string& id, Actor& carrier);
};

}  // namespace game::test
