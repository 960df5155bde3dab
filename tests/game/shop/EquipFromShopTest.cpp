// The gun chosen in the shop is the gun the soldier carries: in the shipped game scene the stored
// current weapon is looked up in the weapons shop and mounted, a pistol in each hand, any other
// gun in the main hand, and the guns put away go back to their pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "game/actors/Player.h"
#include "game/actors/visual/PlayerVisual.h"
#include "game/combat/controllers/WeaponController.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game::testing {
namespace {

class EquipFromShopTest : public UiSceneTest {
protected:
    void Load() {
        player = LoadGameSceneToMenu();
        ASSERT_NE(player, nullptr);
        visual = player->GameObject().GetComponentInChildren<PlayerVisual>(false);
        ASSERT_NE(visual, nullptr);
    }
    std::vector<WeaponBase*> Carried() const {
        std::vector<WeaponBase*> weapons;
        for (int i = 0; i < visual->EquippedObjects().Count(); ++i)
            if (auto* weapon = dynamic_cast<WeaponBase*>(visual->EquippedObjects()[i]))
                weapons.push_back(weapon);
        return weapons;
    }
    std::vector<std::string> CarriedNames() const {
        std::vector<std::string> names;
        for (WeaponBase* weapon : Carried())
            names.push_back(weapon->Name());
        return names;
    }
    void Equip(const std::string& name) {
        model->SetStringParam(GameParams::CurrentWeapon, name);
        Step();
    }

    Player* player = nullptr;
    PlayerVisual* visual = nullptr;
};

TEST_F(EquipFromShopTest, TheShopsGunIsTheSoldiersGun) {
    Load();
    EXPECT_EQ(model->GetStringParam(GameParams::CurrentWeapon).Value(), "Rifle") << "the shop's first gun";
    EXPECT_EQ(CarriedNames(), std::vector<std::string>{"Rifle"});

    Equip("Pistol");
    EXPECT_EQ(CarriedNames(), (std::vector<std::string>{"Pistol", "Pistol"})) << "one pistol per hand";
    const std::vector<WeaponBase*> pistols = Carried();
    ASSERT_EQ(pistols.size(), 2u);
    EXPECT_NE(pistols[0]->Transform().Parent(), pistols[1]->Transform().Parent());
    WeaponController* controller = player->GetWeaponController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Weapons().Count(), 2) << "the controller fires what the soldier carries";

    Equip("Minigun");
    EXPECT_EQ(CarriedNames(), std::vector<std::string>{"MiniGun"});
    for (WeaponBase* pistol : pistols)
        EXPECT_TRUE(pistol->IsIdleInPool()) << "the pistols went back to their pool";
    EXPECT_EQ(controller->Weapons().Count(), 1);

    Equip("NoSuchGun");
    EXPECT_EQ(CarriedNames(), std::vector<std::string>{"MiniGun"}) << "an unknown name keeps the gun";
    Equip("Revolver");  // a variant of the pistol: both hands again, rented from the same pool
    EXPECT_EQ(CarriedNames(), (std::vector<std::string>{"Pistol", "Pistol"}));
}

}  // namespace
}  // namespace game::testing
