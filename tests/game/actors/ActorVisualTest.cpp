// Visuals over many lives: a body reused after a painted, ragdolled death stands
// up clean; the skin index picks the visual (out-of-range either way falls back
// to the first); the death effect that went home by itself is not ours to return;
// equipment that is not equipment is refused; a healed actor shows its body again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/EquipObject.h"
#include "game/actors/ragdoll/ActorRagdoll.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "game/core/GameModel.h"
#include "game/world/VertexPainter.h"
#include "tests/support/SetField.h"

namespace game::testing {
namespace {

using eng::Vector3;

// Adds access to an actor's visual and to its ragdoll's poses on top of the shared character
// world.
class ActorVisualTest : public CharacterFixture {
protected:
    // Gives nullptr both when the actor has no controller and when the controller holds no visual,
    // so tests assert on the result.
    static ActorVisualBase* VisualOf(Actor& actor) {
        ActorVisualControllerBase* controller = actor.VisualController();
        return controller ? controller->Visual().Value().Get() : nullptr;
    }
    // Poses are local to each bone's parent, so two lives compare equal even though the actor
    // stands at the origin in one and at (3, 0, 0) in the other.
    static std::vector<std::pair<Vector3, eng::Quaternion>> Poses(ActorRagdoll& ragdoll) {
        std::vector<std::pair<Vector3, eng::Quaternion>> poses;
        for (const auto& body : ragdoll.Rigidbodies())
            poses.emplace_back(body->Transform().LocalPosition(), body->Transform().LocalRotation());
        return poses;
    }
};

// Follows one body through two lives. The first collects paint, an extra helmet, a disabled
// animator and a fallen ragdoll; the second must show none of them.
TEST_F(ActorVisualTest, ReusedAfterAPaintedRagdolledDeathComesBackClean) {
    Actor* actor = Spawn("templates/enemies/EnemyRifleman");
    ASSERT_NE(actor, nullptr);
    ActorVisualBase* visual = VisualOf(*actor);
    ASSERT_NE(visual, nullptr);
    ActorRagdoll* ragdoll = visual->ActorRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_GE(ragdoll->Rigidbodies().size(), 7u);
    const auto stored = Poses(*ragdoll);  // the rent restored the poses taken at creation
    Step(5);

    VertexPainter* painter = visual->Painter();
    ASSERT_NE(painter, nullptr);
    eng::Transform& chest = visual->RagdollPoint();
    painter->PaintAt(chest.Position());
    EXPECT_GT(actor->PaintPercent().Value(), 0.0f);
    eng::GameObject* helmet = assets->GetTemplate("templates/equip/HelmetDark");
    ASSERT_NE(helmet, nullptr);
    // A piece beyond what the template brings, kept by pointer so that its return can be checked
    // after the actor has gone home.
    EquipObject* extra = visual->MountEquip(&chest, helmet);
    ASSERT_NE(extra, nullptr);

    // The lethal hit comes before the push, so the push acts on a body that is already dead.
    actor->MakeDamage(1000, chest.Position(), Vector3::Forward());
    actor->Push(chest.Position(), Vector3::Forward(), 5);
    EXPECT_TRUE(ragdoll->InRagDollState().Value());
    EXPECT_FALSE(visual->Animator()->Enabled());
    // 60 frames of 0.02 s give the body 1.2 s to fall.
    Step(60);
    EXPECT_LT(chest.Position().y, 1.0f) << "the body fell";
    for (const auto& body : ragdoll->Rigidbodies())
        EXPECT_FALSE(body->IsKinematic());

    // Returning the actor has to send the visual home too, together with its equipment, and clear
    // the visual's link to the actor.
    actor->ReturnToPool();
    EXPECT_TRUE(visual->IsIdleInPool());
    EXPECT_TRUE(extra->IsIdleInPool()) << "equipment goes home with the visual";
    EXPECT_EQ(visual->EquippedObjects().Count(), 0);
    EXPECT_EQ(visual->Actor().Value().Get(), nullptr);

    Actor* again = Spawn("templates/enemies/EnemyRifleman", {3, 0, 0});
    // The rest of the test compares old and new state of the same objects, so it means something
    // only if the pool hands back this very actor and visual.
    ASSERT_EQ(again, actor);
    ASSERT_EQ(VisualOf(*again), visual) << "one idle visual: the same body is reused";
    // Read before any frame runs, so the animator has not yet moved the bones away from the
    // restored pose.
    const auto poses = Poses(*ragdoll);
    ASSERT_EQ(poses.size(), stored.size());
    for (size_t i = 0; i < poses.size(); ++i) {
        EXPECT_NEAR((poses[i].first - stored[i].first).Magnitude(), 0, 1e-4) << "bone " << i;
        EXPECT_NEAR(eng::Quaternion::Angle(poses[i].second, stored[i].second), 0, 0.01) << "bone " << i;
    }
    for (const auto& body : ragdoll->Rigidbodies())
        EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(ragdoll->InRagDollState().Value());
    EXPECT_TRUE(visual->Animator()->Enabled());
    EXPECT_EQ(painter->GetPaintPercent(), 0.0f);
    EXPECT_EQ(again->PaintPercent().Value(), 0.0f) << "the new life does not inherit the old marks";
    // The mounted helmet must not be carried over, and the loop below checks that each remaining
    // piece is in use and owned by the new life.
    EXPECT_LE(visual->EquippedObjects().Count(), 2) << "only this rent's own pieces";
    for (EquipObject* piece : visual->EquippedObjects()) {
        EXPECT_FALSE(piece->IsIdleInPool());
        EXPECT_EQ(piece->OwnerActor().Value(), again);
    }

    // A live animator: the idle clip moves the arms away from the stored pose within a few frames.
    eng::Transform* arm = visual->Transform().Find("Bob/Hips/Chest/ArmR");
    ASSERT_NE(arm, nullptr);
    // Taken before stepping, so the difference after ten frames comes from those frames alone. An
    // animator that is enabled but not playing would leave the arm still and fail here.
    const eng::Quaternion before = arm->LocalRotation();
    Step(10);
    EXPECT_GT(eng::Quaternion::Angle(before, arm->LocalRotation()), 1.0f);
}

// Indices 0 to 2 each pick their own visual; -1, 3 and 7 give the first one and log a single
// warning naming the index.
TEST_F(ActorVisualTest, SkinIndexPicksTheVisualAndFallsBackToTheFirst) {
    eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
    GameModel* model = GameModel::Instance();
    ASSERT_NE(model, nullptr);
    struct Case {
        int index;
        const char* visual;
        bool warned;
    } cases[] = {{0, "SoldierGreen", false}, {1, "SoldierNavy", false},  {2, "SoldierDesert", false},
                 {3, "SoldierGreen", true},  {-1, "SoldierGreen", true}, {7, "SoldierGreen", true}};
    Actor* player = Spawn("templates/player/Player");
    ASSERT_NE(player, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Index 0 is preceded by 1 and the others by 0. Both are valid indices, and the log
        // capture starts only afterwards, so this step cannot add to the warning count.
        model->SetIntParam(GameParams::CurrentPlayerSkinType, c.index == 0 ? 1 : 0);  // force a change
        eng::LogCapture log;
        model->SetIntParam(GameParams::CurrentPlayerSkinType, c.index);
        ActorVisualBase* visual = VisualOf(*player);
        ASSERT_NE(visual, nullptr);
        // rfind with position 0 is a prefix test, so anything the instance name carries after the
        // visual's name does not matter.
        EXPECT_EQ(visual->GameObject().Name().rfind(c.visual, 0), 0u) << visual->GameObject().Name();
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "wrong visual index " + std::to_string(c.index)),
                  c.warned ? 1 : 0);
        EXPECT_EQ(visual->Actor().Value().Get(), player);
    }
    model->SetIntParam(GameParams::CurrentPlayerSkinType, 0);  // settings outlive the test in memory
}

// The effect passes from one body to another through the pool. The first visual must forget it
// once it expires, or its own clean-up would take it away from the second.
TEST_F(ActorVisualTest, AnExpiredDeathEffectRentedElsewhereIsNotReturnedByTheFirstVisual) {
    Actor* first = Spawn("templates/enemies/EnemyRifleman", {-2, 0, 0});
    ASSERT_NE(first, nullptr);
    ActorVisualBase* visual = VisualOf(*first);
    ASSERT_NE(visual, nullptr);
    first->Kill();
    PoolableObject* fx = visual->DeathFx();
    ASSERT_NE(fx, nullptr) << "blood is on by default: the death effect shows";
    // 200 frames of 0.02 s are 4 s of game time.
    Step(200);  // past its lifetime: it went home by itself
    ASSERT_TRUE(fx->IsIdleInPool());
    EXPECT_EQ(visual->DeathFx(), nullptr);

    Actor* second = Spawn("templates/enemies/EnemyShooter", {2, 0, 0});
    ASSERT_NE(second, nullptr);
    second->Kill();
    ActorVisualBase* other = VisualOf(*second);
    // Both bodies must get the same effect instance; with two instances the checks below would
    // pass without testing anything.
    ASSERT_EQ(other->DeathFx(), fx) << "the idle effect is rented again, now by the second body";
    first->ReturnToPool();  // the first visual cleans up its own death effect, if it had one
    EXPECT_FALSE(fx->IsIdleInPool()) << "the first visual returned an effect it no longer owns";
    EXPECT_EQ(other->DeathFx(), fx);
}

TEST_F(ActorVisualTest, ATemplateThatIsNotEquipmentIsRefusedAndReturned) {
    Actor* actor = Spawn("templates/enemies/EnemyRifleman");
    ActorVisualBase* visual = VisualOf(*actor);
    ASSERT_NE(visual, nullptr);
    // The enemy may already wear pieces of its own, so the refusal is checked against this count
    // and not against zero.
    const int before = visual->EquippedObjects().Count();
    eng::GameObject* notEquipment = assets->GetTemplate("templates/fx/BloodSplash");
    ASSERT_NE(notEquipment, nullptr);
    eng::LogCapture log;
    EXPECT_EQ(visual->MountEquip(&visual->Transform(), notEquipment), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "is not an EquipObject"), 1);
    EXPECT_EQ(visual->EquippedObjects().Count(), before);
    // Rented again straight away: the refused one went home, so no second instance is made.
    Pool* p = Pool::Instance();
    PoolableObject* rented = p->CreateObject<PoolableObject>(notEquipment, nullptr);
    ASSERT_NE(rented, nullptr);
    // With no parent, the rented object is not left hanging from the visual that refused it.
    EXPECT_EQ(rented->Transform().Parent(), nullptr);
    rented->ReturnToPool();
}

// Heals the actor in place, without a trip through the pool, so the body has to be shown again by
// the revival and not by a new rent.
TEST_F(ActorVisualTest, HealingTheDeadShowsTheHiddenBodyAgain) {
    Actor* actor = Spawn("templates/enemies/EnemyRifleman");
    ActorVisualControllerBase* controller = actor->VisualController();
    ASSERT_NE(controller, nullptr);
    // Set before the kill, and directly on the controller, so the test does not depend on the
    // value in the template.
    eng::test::SetField(*controller, "_hideVisualOnDeath", true);
    actor->Kill();
    EXPECT_FALSE(controller->VisualRoot()->ActiveSelf());
    actor->Heal(5);
    EXPECT_TRUE(controller->VisualRoot()->ActiveSelf());
    ActorVisualBase* visual = VisualOf(*actor);
    ASSERT_NE(visual, nullptr);
    EXPECT_FALSE(visual->ActorRagdoll()->InRagDollState().Value()) << "alive again: animated again";
}

}  // namespace
}  // namespace game::testing
