// The animator bridges that follow the session rather than one actor: the main-menu state as the
// menu changes it and the game state moves it, and the current player's death flag and moving
// state, written again at once for every player that replaces the last.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "UiSceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLoader.h"
#include "engine/core/GameObject.h"
#include "game/actors/Player.h"
#include "game/actors/bridges/MainMenuStatesToAnimator.h"
#include "game/actors/bridges/PlayerDeathToAnimator.h"
#include "game/actors/bridges/PlayerMovingStatesToAnimator.h"
#include "game/ui/MainMenuManager.h"

namespace game::testing {
namespace {

constexpr std::string_view kRig = R"({"parameters": [
    {"name": "Menu", "type": "Int", "default": -1},
    {"name": "PlayerDead", "type": "Bool", "default": false},
    {"name": "PlayerMoving", "type": "Int", "default": -1}],
  "states": [{"name": "Idle"}]})";

class SessionBridgesTest : public UiSceneTest {
protected:
    /// A rig with the bridge B writing keyName, created in the scene after its field is set.
    template <class B>
    eng::Animator* Rig(const std::string& keyName) {
        auto holder = eng::GameObject::CreateDetached("Rig");
        auto* animator = holder->AddComponent<eng::Animator>();
        animator->SetController(eng::AnimatorLoader::LoadController(kRig, "animators/Rig.json"));
        SetField(*holder->AddComponent<B>(), "_keyName", keyName);
        Engine().ActiveScene().AddRoot(std::move(holder));
        return animator;
    }
};

TEST_F(SessionBridgesTest, TheMenuStateReachesTheAnimatorAsTheMenuAndTheGameMoveIt) {
    BuildSessionWithUi();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    eng::Animator* rig = Rig<MainMenuStatesToAnimator>("Menu");
    EXPECT_EQ(rig->GetInteger("Menu"), static_cast<int>(MainMenuStates::Main)) << "the current state at once";

    auto* menu = ui->GetComponent<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    for (MainMenuStates state : {MainMenuStates::Guns, MainMenuStates::Squad, MainMenuStates::Main}) {
        menu->SwitchToState(state);
        EXPECT_EQ(rig->GetInteger("Menu"), static_cast<int>(state));
    }
    manager->StartPlay();
    ASSERT_TRUE(RunUntil(GameStates::LevelStart));
    EXPECT_EQ(rig->GetInteger("Menu"), static_cast<int>(MainMenuStates::None))
        << "leaving the menu clears it";
}

TEST_F(SessionBridgesTest, ReplacingThePlayerRepublishesItsStateAtOnce) {
    Player* first = LoadGameSceneToMenu();
    ASSERT_NE(first, nullptr);
    eng::Animator* deathRig = Rig<PlayerDeathToAnimator>("PlayerDead");
    eng::Animator* movingRig = Rig<PlayerMovingStatesToAnimator>("PlayerMoving");
    EXPECT_FALSE(deathRig->GetBool("PlayerDead"));
    EXPECT_EQ(movingRig->GetInteger("PlayerMoving"), static_cast<int>(first->MovingState().Value()));

    first->Kill();
    EXPECT_TRUE(deathRig->GetBool("PlayerDead"));

    manager->ReturnPlayerToPool();
    EXPECT_FALSE(deathRig->GetBool("PlayerDead")) << "no player is not a dead player";
    // Stale values the next player must overwrite the moment it arrives.
    deathRig->SetBool("PlayerDead", true);
    movingRig->SetInteger("PlayerMoving", 99);

    manager->CreatePlayer();
    Player* second = manager->CurrentPlayer().Value().Get();
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->IsDeadValue().Value());
    EXPECT_FALSE(deathRig->GetBool("PlayerDead"));
    EXPECT_EQ(movingRig->GetInteger("PlayerMoving"), static_cast<int>(second->MovingState().Value()));
    second->Kill();
    EXPECT_TRUE(deathRig->GetBool("PlayerDead")) << "the bridge now follows the new player";
}

}  // namespace
}  // namespace game::testing
