// The HUD's target registry: targets on pooled crates through rent, break,
// return and rent again; registering twice; targets without a receiver; the
// pointer's icon and arrow.
#include <gtest/gtest.h>

#include <memory>

#include "CombatFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/targets/Target.h"
#include "game/combat/targets/TargetPointer.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game::test {
namespace {

using eng::Vector3;

// Rents crates whose Target sits on a child object, so registration is driven by the crate's own
// life: being rented, broken and returned.
class TargetsTest : public CombatTest {
protected:
    // The base goes first because building the template needs the assets it sets up.
    void SetUp() override {
        CombatTest::SetUp();
        // A crate with its target marker on a child, so the receiver is found on a parent.
        _crateTemplate = testing::BuildDetached(
            *assets,
            {{"name", "TargetCrate"},
             {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "FixtureCrate"}}}},
             {"children",
              {{{"name", "Marker"}, {"components", {{{"type", "Target"}, {"_id", "Destroy"}}}}}}}});
    }

    // Checks with EXPECT because the fatal ASSERT form returns without a value and can't be used
    // in a function that returns a reference.
    FixtureCrate& RentCrate() {
        auto* crate = pool->CreateObject<FixtureCrate>(_crateTemplate.get(), nullptr);
        EXPECT_NE(crate, nullptr);
        return *crate;
    }
    static Target& TargetOf(FixtureCrate& crate) {
        return *crate.GameObject().Find("Marker")->GetComponent<Target>();
    }
    int Registered() const { return targets->Targets().Count(); }

private:
    // The crates are made from this object, which the pool receives as a plain pointer, so the
    // fixture keeps it for the whole test. Being detached, it adds no entry to the registry
    // itself.
    std::unique_ptr<eng::GameObject> _crateTemplate;
};

// Observes the count before the first crate is rented, so that every change is recorded. A brief
// double entry would appear as a 2 in the list even if the final count were right.
TEST_F(TargetsTest, APooledCratesTargetFollowsItsLivesExactlyOnce) {
    std::vector<int> counts;
    targets->Targets().ObserveCountChanged([&](int n) { counts.push_back(n); }).AddTo(Subscriptions());
    FixtureCrate& crate = RentCrate();
    Target& target = TargetOf(crate);
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(targets->Targets()[0], &target);
    EXPECT_EQ(target.Id(), "Destroy");

    // Breaking takes the pointer away while the crate stays active for its effect.
    crate.MakeDamage(100, {}, {});
    EXPECT_TRUE(crate.GameObject().ActiveInHierarchy());
    EXPECT_EQ(Registered(), 0);
    EXPECT_FALSE(target.IsRegistered());

    // The first pass returns a broken crate, already unregistered; the later ones return an intact
    // crate whose target is still listed. Both ways must end at 0, and renting again must restore
    // health and registration.
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        crate.ReturnToPool();
        EXPECT_EQ(Registered(), 0);
        FixtureCrate& again = RentCrate();
        ASSERT_EQ(&again, &crate) << "the pool hands the same crate back";
        EXPECT_FALSE(crate.IsDead());
        EXPECT_EQ(Registered(), 1);
        EXPECT_TRUE(target.IsRegistered());
    }
    for (int n : counts)
        EXPECT_LE(n, 1) << "a target is never listed twice";
}

TEST_F(TargetsTest, RegisteringIsIdempotentAndRefusesADeadReceiver) {
    FixtureCrate& crate = RentCrate();
    Target& target = TargetOf(crate);
    // Renting has already registered the target, so these are the second and third attempts, and
    // the count must remain 1.
    target.Register();
    target.Register();
    EXPECT_EQ(Registered(), 1);
    crate.MakeDamage(100, {}, {});
    target.Register();
    EXPECT_EQ(Registered(), 0) << "a broken crate is no target";
    // The target left the registry when the crate broke, so both calls meet an absent entry and
    // must change nothing.
    target.Unregister();
    target.Unregister();
    EXPECT_EQ(Registered(), 0);
}

// With no receiver there is no death to end the registration, so it follows the component alone:
// present when added, unchanged after 30 frames, gone when disabled and back when enabled.
// Destroying the object removes it without another step.
TEST_F(TargetsTest, ATargetWithoutAReceiverStaysUntilDisabled) {
    eng::GameObject* boss = eng::GameObject::Create("BossMarker");
    Target* target = boss->AddComponent<Target>();
    EXPECT_EQ(Registered(), 1);
    Step(30);
    EXPECT_EQ(Registered(), 1);
    target->SetEnabled(false);
    EXPECT_EQ(Registered(), 0);
    target->SetEnabled(true);
    EXPECT_EQ(Registered(), 1);
    eng::Destroy(boss);
    EXPECT_EQ(Registered(), 0);
}

TEST_F(TargetsTest, ThePointerShowsTheIconOfItsIdAndTurnsItsArrow) {
    // The arrow and icon references name child objects declared further down in the same
    // description, so they can be resolved only once the children exist.
    eng::GameObject* pointerObject = testing::BuildFromJson(
        *assets,
        {{"name", "Pointer"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "TargetPointer"},
            {"_arrowRect", "ref:Arrow#RectTransform"},
            {"_iconImage", "ref:Icon#Image"},
            {"_typeImages",
             {{{"TargetType", "Boss"}, {"Sprite", 10}}, {{"TargetType", "Goal"}, {"Sprite", 7}}}}}}},
         {"children",
          {{{"name", "Arrow"}, {"components", {{{"type", "RectTransform"}}}}},
           {{"name", "Icon"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}});
    ASSERT_NE(pointerObject, nullptr);
    auto* pointer = pointerObject->GetComponent<TargetPointer>();
    auto* icon = pointerObject->Find("Icon")->GetComponent<eng::Image>();
    // Circle is neither of the shapes the two listed ids lead to, so the unknown id leaves a trace
    // if it changes anything. The listed ids then give Check for Goal and Star for Boss.
    icon->SetShape(eng::ImageShape::Circle);
    pointer->SetTargetId("Chest");
    EXPECT_EQ(icon->Shape(), eng::ImageShape::Circle) << "an unknown id keeps the default icon";
    pointer->SetTargetId("Goal");
    EXPECT_EQ(icon->Shape(), eng::ImageShape::Check);
    pointer->SetTargetId("Boss");
    EXPECT_EQ(icon->Shape(), eng::ImageShape::Star);

    eng::Transform& arrow = pointerObject->Find("Arrow")->Transform();
    // The arrow points along its up axis, so a direction to the right turns that axis right,
    // within half a degree.
    pointer->UpdateDir({1, 0});
    EXPECT_LT(Vector3::Angle(arrow.Up(), Vector3::Right()), 0.5f);
    EXPECT_LT(Vector3::Angle(arrow.Forward(), Vector3::Back()), 0.5f);
    // A zero vector has no angle. The arrow must keep its last rotation and not snap back to a
    // default.
    pointer->UpdateDir({0, 0});
    EXPECT_LT(Vector3::Angle(arrow.Up(), Vector3::Right()), 0.5f) << "no direction leaves the arrow";
}

}  // namespace
}  // namespace game::test
