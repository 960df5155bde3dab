/*
 * Loads the shipped templates through the real asset database and checks the parts that game code
 * looks up in them: components, child paths and a few values. The fixture registers types, asset
 * kinds and layer names first, then Load reads one template at a time and fails the test if
 * anything was logged as an error. Values are checked loosely, by sign or minimum, so they can be
 * tuned without touching the tests, while renaming a listed child breaks them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Player.h"
#include "game/actors/visual/PlayerVisualController.h"
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameLayers.h"
#include "game/input/DrawGestureHint.h"
#include "game/input/DrawScreen.h"
#include "game/input/SplineDrawInput.h"
#include "game/input/StrokeFeedback.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game {
namespace {

// The game's own templates for the soldier and the drawing screen read without an error.
class TemplatesTest : public ::testing::Test {
protected:
    // All of this must come before the first Load: templates name their components by type, refer
    // to sounds and animations by kind, and the soldier's layer is compared with GameLayers.
    void SetUp() override {
        testing::RegisterTypesForTests();
        eng::RegisterAnimTypes();
        assets.SetRoot(PATHSTRIKE_ASSETS_DIR);
        eng::RegisterSoundKind(assets);       // weapons carry their shot sounds
        eng::RegisterAnimationKinds(assets);  // visuals play the character animator
        testing::UsePhysicsLayerNames(assets);
    }

    // The capture lives only for this call, so an error is reported with the id of the template
    // that caused it. The expectation does not stop the test, so callers check the result for null
    // themselves.
    eng::GameObject* Load(const std::string& id) {
        eng::LogCapture log;
        eng::GameObject* root = assets.GetTemplate(id);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << id;
        return root;
    }

    eng::Engine engine;
    // Must stay declared after engine. Members are initialised in order of declaration, and this
    // one dereferences the current database, which has to exist by then.
    eng::AssetDatabase& assets = *eng::AssetDatabase::Current();
};

TEST_F(TemplatesTest, SoldierIsAKinematicNavigatingActorOnThePlayerLayerWithALook) {
    eng::GameObject* player = Load("templates/player/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Layer(), GameLayers::Player);
    ASSERT_NE(player->GetComponent<Player>(), nullptr);
    const ActorStats* stats = player->GetComponent<ActorStats>();
    ASSERT_NE(stats, nullptr);
    EXPECT_GT(stats->HealthPoints().BaseValue(), 0);
    EXPECT_GT(stats->MovementSpeed().BaseValue(), 0);
    EXPECT_NE(player->GetComponent<eng::CapsuleCollider>(), nullptr);
    ASSERT_NE(player->GetComponent<eng::Rigidbody>(), nullptr);
    // Kinematic means that forces and collisions do not move the body, leaving his position to the
    // navigation agent.
    EXPECT_TRUE(player->GetComponent<eng::Rigidbody>()->IsKinematic());
    EXPECT_NE(player->GetComponent<eng::NavMeshAgent>(), nullptr);
    EXPECT_NE(player->GetComponent<eng::BlobShadow>(), nullptr);
    // His look is a visual rented by skin: rigs of parts with a head, a chest and legs.
    const auto* visuals = player->GetComponent<PlayerVisualController>();
    ASSERT_NE(visuals, nullptr);
    ASSERT_GE(visuals->VisualCount(), 2) << "two soldier skins";
    for (const char* id : {"templates/visuals/SoldierGreen", "templates/visuals/SoldierNavy"}) {
        eng::GameObject* visual = Load(id);
        ASSERT_NE(visual, nullptr) << id;
        EXPECT_GE(visual->GetComponentsInChildren<eng::MeshRenderer>(true).size(), 10u) << id;
        // Full paths from the visual's root, so moving a part under another parent fails here just
        // as renaming it does.
        for (const char* part :
             {"Bob/Hips/Chest/Head/HeadSlot", "Bob/Hips/LegL", "Bob/Hips/Chest/ArmR/WeaponMountR"})
            EXPECT_NE(visual->Find(part), nullptr) << id << " " << part;
    }
    // He carries his weapon (mounted from the visual's equipment) and the controller that aims it.
    const auto* controller = player->GetComponent<PlayerWeaponController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_GT(controller->FiringRange(), 1.0f);
    // Loaded by its own id, because the weapon is a separate template and not a child of the
    // soldier's.
    eng::GameObject* rifle = Load("templates/weapons/Rifle");
    ASSERT_NE(rifle, nullptr);
    const auto* weapon = rifle->GetComponent<WeaponBase>();
    ASSERT_NE(weapon, nullptr);
    // A weapon lacking a fire point or missiles could still load without an error, so both are
    // checked explicitly.
    EXPECT_NE(weapon->FirePoint(), nullptr);
    EXPECT_FALSE(weapon->Missiles().empty());
}

TEST_F(TemplatesTest, DrawScreenCarriesTheDrawingInputOnItsSurface) {
    eng::GameObject* screen = Load("templates/input/DrawScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->GetComponent<DrawScreen>(), nullptr);
    // The input sits on the root object beside DrawScreen, while the pointer events arrive at the
    // child surface, which is why the EventTrigger is looked for there.
    EXPECT_NE(screen->GetComponent<SplineDrawInput>(), nullptr);
    EXPECT_NE(screen->Find("Root/Surface"), nullptr);
    EXPECT_NE(screen->Find("Root/Surface")->GetComponent<eng::EventTrigger>(), nullptr);
    EXPECT_NE(screen->Find("Root/MenuButton"), nullptr);
    // Only its loading matters here: a template that exists and reads without an error.
    EXPECT_NE(Load("templates/input/PathDrawers"), nullptr);
}

// The tutorial's finger and the stroke message lie over the drawing surface: a piece of them that took
// pointer events would swallow the player's stroke where it starts, on the soldier.
TEST_F(TemplatesTest, DrawScreenHintsAreWiredAndLetTheFingerThrough) {
    eng::GameObject* screen = Load("templates/input/DrawScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->GetComponent<StrokeFeedback>(), nullptr);
    EXPECT_NE(screen->GetComponent<DrawGestureHint>(), nullptr);
    for (const char* path : {"Root/GestureHint", "Root/StrokeMessage"}) {
        SCOPED_TRACE(path);
        eng::GameObject* hint = screen->Find(path);
        ASSERT_NE(hint, nullptr);
        const auto graphics = hint->GetComponentsInChildren<eng::Graphic>(true);
        // Without this an overlay with no graphics at all would pass, since the loop below would
        // have nothing to check.
        EXPECT_FALSE(graphics.empty());
        for (const eng::Graphic* graphic : graphics)
            EXPECT_FALSE(graphic->RaycastTarget()) << graphic->GameObject().Name();
    }
}

}  // namespace
}  // namespace game
