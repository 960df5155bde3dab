// Animator controllers, overrides and clips as assets: loaded through the asset
// database, referenced by id from each other and from a template's animator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Writes a small asset tree to a temporary folder, points the current AssetDatabase at it and asks
// for assets by id, which is the path under the root without ".json". The references form a chain:
// the template's animator names the override controller, which names its base controller and a
// replacement clip. One test follows that chain down to a moved child transform, the other breaks
// it at the base. TearDown removes the folder again.
class AnimationAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAssetTypes();
        RegisterAnimTypes();
        root = std::filesystem::temp_directory_path() /
               ("pathstrike-anim-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped before TearDown may have left files under the same name.
        std::filesystem::remove_all(root);
        // Idle's clip is defined in the document itself, while Shoot refers to a clip asset by id.
        Write("animators/Soldier.json", R"({
          "parameters": [{"name": "AttackingState", "type": "Int"}],
          "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Shoot", "clip": "clips/soldier/ShootPistol"}],
          "transitions": [{"from": "Idle", "to": "Shoot",
                           "conditions": [{"parameter": "AttackingState", "mode": "Equals", "threshold": 2}]}],
          "clips": [{"name": "Idle", "length": 1, "loop": true}]
        })");
        // The key is the replaced clip's own name, neither the state's name "Shoot" nor the asset
        // id.
        Write("animators/SoldierRifle.json", R"({
          "base": "animators/Soldier", "overrides": {"ShootPistol": "clips/soldier/ShootRifle"}
        })");
        Write("clips/soldier/ShootPistol.json", R"({"name": "ShootPistol", "length": 0.5, "loop": true})");
        Write("clips/soldier/ShootRifle.json", R"({"name": "ShootRifle", "length": 0.2, "loop": true,
          "curves": [{"path": "Body", "property": "localPosition.z", "tangents": "linear", "keys": [[0, 0], [0.2, -0.1]]}]})");
        Write("templates/Soldier.json", R"({
          "name": "Soldier",
          "components": [{"type": "Animator", "controller": "asset:animators/SoldierRifle", "speed": 0.5}],
          "children": [{"name": "Body"}]
        })");
        // The first test has this file in its folder too and still expects no errors, so it must
        // not be reported until it is asked for.
        Write("animators/Broken.json", R"({"base": "animators/Nowhere"})");
        database = AssetDatabase::Current();
        database->SetRoot(root);
        RegisterAnimationKinds(*database);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& file, const std::string& text) {
        const auto path = root / file;
        // An ofstream does not create missing folders.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // anything loads it.
        std::ofstream(path) << text;
    }

    Engine engine;
    std::filesystem::path root;
    AssetDatabase* database = nullptr;
};

TEST_F(AnimationAssetsTest, OverrideAssetReplacesTheBaseClipAssetForATemplatesAnimator) {
    // Starts before the first load, so that errors from loading count as well.
    LogCapture log;
    auto* rifle = dynamic_cast<const AnimatorOverrideController*>(
        database->Get<RuntimeAnimatorController>("animators/SoldierRifle"));
    ASSERT_NE(rifle, nullptr);
    // Compares addresses: the base must be the very object the database hands out for that id, not
    // a second copy.
    EXPECT_EQ(&rifle->Base(), database->Get<RuntimeAnimatorController>("animators/Soldier"));
    EXPECT_EQ(rifle->GetClip("ShootPistol").get(), database->Get<AnimationClip>("clips/soldier/ShootRifle"));

    GameObject* prototype = database->GetTemplate("templates/Soldier");
    ASSERT_NE(prototype, nullptr);
    GameObject* soldier = Instantiate(*prototype);
    Animator* animator = soldier->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller(), rifle);
    animator->SetInteger("AttackingState", 2);
    engine.StepFrame(0.1f);
    ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("Shoot"));
    // 0.2 s is the rifle clip's length; the pistol clip's would be 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 0.2f);
    engine.StepFrame(0.1f);  // 0.05 s of clip time at half speed
    // The step before entered Shoot at time 0, so the clip is now at 0.05 of 0.2 s. A quarter of
    // the way to -0.1 is -0.025.
    EXPECT_NEAR(soldier->Find("Body")->Transform().LocalPosition().z, -0.025f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnimationAssetsTest, AnOverrideOfAMissingBaseIsReportedWithItsFile) {
    LogCapture log;
    EXPECT_EQ(database->Get<RuntimeAnimatorController>("animators/Broken"), nullptr);
    // The message names the file with its extension, then the field, then the id that was not
    // found.
    EXPECT_TRUE(log.Contains("animators/Broken.json: base: no animator controller 'animators/Nowhere'"));
}

}  // namespace
}  // namespace eng
