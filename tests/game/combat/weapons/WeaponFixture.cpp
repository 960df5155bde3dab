/*
 * Sets up the asset database for weapon tests and rents weapons and missiles from the shared pool.
 * Templates are looked up by id, so SetUp has to set the asset root before a test asks for one. A
 * weapon is parented to its carrier and then assigned to it, while a missile is placed in the
 * world and then initialised with its owner. The queries scan the active scene and leave out
 * objects idle in the pool.
 */
#include "WeaponFixture.h"

#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/world/Obstacle.h"

namespace game::test {

void WeaponTest::SetUp() {
    CombatTest::SetUp();
    assets->SetRoot(PATHSTRIKE_ASSETS_DIR);
    eng::RegisterSoundKind(*assets);
    manager->SetTimeScale(1);
}

eng::GameObject* WeaponTest::Template(const std::string& id) {
    eng::GameObject* root = assets->GetTemplate(id);
    EXPECT_NE(root, nullptr) << id;
    return root;
}

WeaponBase* WeaponTest::RentWeapon(const std::string& id, Actor& carrier) {
    eng::GameObject* root = Template(id);
    if (!root) return nullptr;
    auto* weapon = pool->CreateObject<WeaponBase>(root, &carrier.Transform());
    if (!weapon) return nullptr;
    // The offset is local to the carrier, so the weapon moves and turns with it. A carrier at the
    // origin facing forward holds it at (0, 1, 0.3).
    weapon->Transform().SetLocalPosition({0, 1, 0.3f});
    weapon->AssignToActor(&carrier);
    return weapon;
}

MissileBase& WeaponTest::Launch(const std::string& id, Actor& owner, const eng::Vector3& pos,
                                const eng::Vector3& dir, float range) {
    eng::GameObject* root = Template(id);
    auto* prototype = root ? root->GetComponent<MissileBase>() : nullptr;
    EXPECT_NE(prototype, nullptr) << id;
    auto* missile = dynamic_cast<MissileBase*>(
        pool->CreateObject(prototype, nullptr, pos, eng::Quaternion::LookRotation(dir)));
    missile->Init(&owner, range);
    return *missile;
}

std::vector<FxPoolable*> WeaponTest::ActiveFx(const std::string& name) {
    std::vector<FxPoolable*> found;
    for (FxPoolable* fx : engine.ActiveScene().FindObjectsOfType<FxPoolable>()) {
        // Pooled effects stay in the scene after use, so the name alone would also match finished
        // ones.
        if (fx->GameObject().Name() == name && !fx->IsIdleInPool()) found.push_back(fx);
    }
    return found;
}

std::vector<MissileBase*> WeaponTest::ActiveMissiles() {
    std::vector<MissileBase*> found;
    for (MissileBase* missile : engine.ActiveScene().FindObjectsOfType<MissileBase>()) {
        if (!missile->IsIdleInPool()) found.push_back(missile);
    }
    return found;
}

eng::GameObject& WeaponTest::AddStopperWall(const eng::Vector3& center, const eng::Vector3& size) {
    eng::GameObject& wall = AddWall(center, size);
    wall.AddComponent<Obstacle>();
    return wall;
}

}  // namespace game::test
