#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/input/DrawScreen.h"
#include "game/input/SplineDrawInput.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game {
namespace {

// The game's own templates for the soldier and the drawing screen read without an error.
class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::RegisterTypesForTests();
        assets.SetRoot(PATHSTRIKE_ASSETS_DIR);
        eng::RegisterSoundKind(assets);  // weapons carry their shot sounds
        testing::UsePhysicsLayerNames(assets);
    }

    eng::GameObject* Load(const std::string& id) {
        eng::LogCapture log;
        eng::GameObject* root = assets.GetTemplate(id);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << id;
        return root;
    }

    eng::Engine engine;
    eng::AssetDatabase& assets = *eng::AssetDatabase::Current();
};

TEST_F(TemplatesTest, SoldierIsAKinematicNavigatingActorOnThePlayerLayerWithALook) {
    eng::GameObject* player = Load("templates/player/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Layer(), eng::PhysicsLayers::Player);
    ASSERT_NE(player->GetComponent<Player>(), nullptr);
    const ActorStats* stats = player->GetComponent<ActorStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_GT(stats->HealthPoints().BaseValue(), 0);
    EXPECT_GT(stats->MovementSpeed().BaseValue(), 0);
    EXPECT_NE(player->GetComponent<eng::CapsuleCollider>(), nullptr);
    ASSERT_NE(player->GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_TRUE(player->GetComponent<eng::Rigidbody>()->IsKinematic());
    EXPECT_NE(player->GetComponent<eng::NavMeshAgent>(), nullptr);
    EXPECT_NE(player->GetComponent<eng::BlobShadow>(), nullptr);
    EXPECT_GE(player->GetComponentsInChildren<eng::MeshRenderer>(true).size(), 10u)
        << "helmet, body, pack, rifle...";
    for (const char* part : {"Visual/Helmet", "Visual/Body", "Visual/Backpack", "Visual/Rifle"})
        EXPECT_NE(player->Find(part), nullptr) << part;
    // He carries his weapon and the controller that aims it.
    const auto* controller = player->GetComponent<PlayerWeaponController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_GT(controller->FiringRange(), 1.0f);
    const auto weapons = player->GetComponentsInChildren<WeaponBase>(true);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_NE(weapons.front()->FirePoint(), nullptr);
    EXPECT_FALSE(weapons.front()->Missiles().empty());
}

TEST_F(TemplatesTest, DrawScreenCarriesTheDrawingInputOnItsSurface) {
    eng::GameObject* screen = Load("templates/input/DrawScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->GetComponent<DrawScreen>(), nullptr);
    EXPECT_NE(screen->GetComponent<SplineDrawInput>(), nullptr);
    EXPECT_NE(screen->Find("Root/Surface"), nullptr);
    EXPECT_NE(screen->Find("Root/Surface")->GetComponent<eng::EventTrigger>(), nullptr);
    EXPECT_NE(screen->Find("Root/MenuButton"), nullptr);
    EXPECT_NE(Load("templates/input/PathDrawers"), nullptr);
}

}  // namespace
}  // namespace game
