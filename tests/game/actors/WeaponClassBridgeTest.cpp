// The weapon-class bridge: every gun mounted on a visual sets the stance parameters to its class,
// as an integer and as a float, and equipment that is not a weapon leaves them as they are.
#include <gtest/gtest.h>

#include <string>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "game/combat/weapons/WeaponClasses.h"

namespace game::testing {
namespace {

class WeaponClassBridgeTest : public CharacterFixture {};

TEST_F(WeaponClassBridgeTest, EachMountedGunSetsTheStanceToItsClass) {
    Actor* actor = Spawn("templates/enemies/EnemyRifleman");
    ASSERT_NE(actor, nullptr);
    ActorVisualBase* visual = actor->VisualController()->Visual().Value().Get();
    ASSERT_NE(visual, nullptr);
    eng::Animator* animator = visual->Animator();
    ASSERT_NE(animator, nullptr);
    struct Case {
        const char* equip;
        WeaponClasses stance;  ///< What the parameters read afterwards.
    } cases[] = {{"templates/weapons/Shotgun", WeaponClasses::Shotgun},
                 {"templates/weapons/Pistol", WeaponClasses::Pistol},
                 {"templates/equip/Backpack", WeaponClasses::Pistol},  // not a weapon: unchanged
                 {"templates/weapons/MiniGun", WeaponClasses::MiniGun},
                 {"templates/weapons/Machete", WeaponClasses::Melee}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equip);
        eng::GameObject* prototype = assets->GetTemplate(c.equip);
        ASSERT_NE(prototype, nullptr);
        ASSERT_NE(visual->MountEquip(&visual->Transform(), prototype), nullptr);
        EXPECT_EQ(animator->GetInteger("WeaponClass"), static_cast<int>(c.stance));
        EXPECT_FLOAT_EQ(animator->GetFloat("WeaponClassF"), static_cast<float>(c.stance));
    }
}

}  // namespace
}  // namespace game::testing
