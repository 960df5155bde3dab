// Traps and the visual preset loader: the damager's repeat table, a broken
// trap ignoring new contacts, the loader's fallback preset, empty list and
// missing owner, a fresh look for every assignment, the indicators of a
// zone's look, and an explosive that the player's weapons leave alone while he
// stands inside its blast.
#include <gtest/gtest.h>

#include <string>

#include "PropsFixture.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/Player.h"
#include "game/world/SimpleLevelObject.h"
#include "game/world/breakables/Barrel.h"
#include "game/world/doors/InteractZone.h"
#include "game/world/traps/Mine.h"
#include "game/world/traps/Trap.h"
#include "game/world/traps/TrapDamager.h"
#include "game/world/visuals/VisualPresetLoader.h"
#include "game/world/visuals/VisualSwitchPercentIndicator.h"
#include "game/world/visuals/VisualVariant.h"

namespace game::test {
namespace {

// Adds nothing to PropsTest. gtest builds a new fixture for each TEST_F, so every case starts from
// its own world.
class TrapTest : public PropsTest {};

// Overrides authored numbers on a live component, as a designer would in the template.
struct SetNumbers : eng::Fields {
    // Field names with the numbers to write. Ints travel as floats too and are converted back in
    // Visit.
    std::vector<std::pair<std::string, float>> values;
    // Reflect offers the component's fields here one by one. A name in the list that no field
    // carries is passed over in silence, so a misspelt entry leaves the authored number in place.
    void Visit(const char* name, void* value, const eng::FieldType& type) override {
        for (const auto& [field, v] : values) {
            if (field != name) continue;
            // The field arrives as an untyped pointer, so the kind decides the cast. Fields of
            // other kinds stay untouched even when the name matches.
            if (type.kind == eng::FieldKind::Int) *static_cast<int*>(value) = static_cast<int>(v);
            if (type.kind == eng::FieldKind::Float) *static_cast<float*>(value) = v;
        }
    }
};

// One row of the table: the authored numbers and the hits they must produce.
struct TrapCase {
    const char* name;
    // Greater than zero caps the hits of one stay, zero means no hits, and a negative number sets
    // no cap.
    int repeat;
    // Seconds between two hits of the same stay. With zero there is no interval to repeat on, and
    // even an uncapped damager hits once.
    float period;
    int hitsWhileStaying;  ///< Within 1.2 s of standing in it.
};

TEST_F(TrapTest, TheDamagerRepeatTable) {
    // For the uncapped row, hits at about 0, 0.5 and 1.0 s fall within the 1.2 s stay and the next
    // one, at 1.5 s, does not, which makes 3.
    const TrapCase cases[] = {
        {"once per stay", 1, 0.5f, 1},
        {"without limit", -1, 0.5f, 3},
        {"never", 0, 0.5f, 0},
        {"a zero period is one hit", -1, 0.0f, 1},
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sandbags start five units away, out of contact, so that the numbers can be changed
        // before the first hit.
        BuildProps({PropEntry("spiketrap", 0, 0), PropEntry("sandbags", 0, -5)});
        auto* damager = Placed<Trap>()->GameObject().GetComponentsInChildren<TrapDamager>().front();
        SetNumbers set;
        // With one point of damage per hit, the health lost equals the number of hits.
        set.values = {{"_repeatCount", static_cast<float>(c.repeat)},
                      {"_affectPeriod", c.period},
                      {"_damageAmount", 1}};
        damager->Reflect(set);
        BreakableLevelObject* victim = nullptr;
        // The victim is picked by name because the trap is a breakable too. An object that is not
        // breakable casts to null, which the assert below catches.
        for (const eng::Ref<LevelObjectBase>& object : chunk->LevelObjects().Items()) {
            if (object->GameObject().Name().find("Sandbags") != std::string::npos)
                victim = dynamic_cast<BreakableLevelObject*>(object.Get());
        }
        ASSERT_NE(victim, nullptr);
        // A kinematic body is not moved by gravity or contacts, so the prop stays where the test
        // puts it.
        victim->GameObject().AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
        Step(1);
        const int full = victim->HealthPointsLeft().Value();
        victim->Transform().SetPosition({0, 0, 0});
        Advance(1.2f);
        EXPECT_EQ(full - victim->HealthPointsLeft().Value(), c.hitsWhileStaying);
        // The cap counts per stay: the first stay cost 1 point, and a second visit must bring the
        // total to 2. Two frames at each place let the exit and the new contact be noticed.
        if (c.repeat == 1) {
            victim->Transform().SetPosition({0, 0, -5});
            Step(2);
            victim->Transform().SetPosition({0, 0, 0});
            Step(2);
            EXPECT_EQ(full - victim->HealthPointsLeft().Value(), 2) << "leaving and coming back hits again";
        }
        // The victim is still inside the trap here, yet only the uncapped row with a positive
        // period may keep a repeat running.
        EXPECT_EQ(damager->RunningCount(), c.repeat < 0 && c.period > 0 ? 1 : 0);
        // All rows share one fixture, so each chunk is cleaned up while its object still exists,
        // then destroyed, and a frame passes before the next row builds its own.
        chunk->Cleanup();
        eng::Destroy(&chunk->GameObject());
        Step(1);
    }
}

// Elapsed time over a zero duration would be 0/0. NaN equals nothing, so the exact comparisons
// with 1.0 check the completion and the absence of NaN together.
TEST_F(TrapTest, ZeroDurationsCompleteAtOnceWithoutNaN) {
    BuildProps({PropEntry("repairzone", 0, 0), PropEntry("mine", 4, -4)}, 2);
    auto* zone = Placed<InteractZone>();
    auto* mine = Placed<Mine>();
    ASSERT_TRUE(zone && mine);
    SetNumbers zero;
    // One list serves both components, since each takes only the names it has.
    zero.values = {{"_interactionTime", 0}, {"_duration", 0}};
    zone->Reflect(zero);
    mine->Reflect(zero);
    // The player starts outside both triggers, so no contact begins before the zero durations are
    // set.
    eng::GameObject* player = MakePlayer({0, 0, -6});
    Step(2);
    player->Transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(zone->IsComplete().Value());
    EXPECT_EQ(zone->ProgressPercent().Value(), 1.0f);
    player->Transform().SetPosition({4, 0, -4});
    Step(3);
    EXPECT_TRUE(mine->IsBroken().Value()) << "a mine without delay blows at its first step";
    EXPECT_EQ(mine->ProgressPercent().Value(), 1.0f);
}

TEST_F(TrapTest, ABrokenTrapIgnoresNewContacts) {
    BuildProps({PropEntry("spiketrap", 0, 0), PropEntry("sandbags", 0, -5)});
    Trap* trap = Placed<Trap>();
    // Index 1 because the trap is itself a breakable and is expected at index 0. The assert below
    // stops the test if the order of placement hands back the trap.
    BreakableLevelObject* victim = Placed<BreakableLevelObject>(1);
    ASSERT_TRUE(trap && victim && victim != trap);
    victim->GameObject().AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    // The damage lands while the sandbags are still five units away, so their later contact is a
    // new one for an already damaged trap.
    trap->MakeDamage(1000, trap->GetWorldPos(), eng::Vector3::Zero());
    Step(1);
    victim->Transform().SetPosition({0, 0, 0});
    Advance(1.0f);
    EXPECT_EQ(victim->HealthPointsLeft().Value(), victim->MaxHealthPoints());
}

TEST_F(TrapTest, TheLoaderFallsBackToItsFirstPresetAndReportsIt) {
    // Set before the props are built, because the loader picks its preset during the build. The
    // log capture must start before it for the same reason.
    model->SetIntParam(GameParams::CurrentEnvironmentType, 5);
    eng::LogCapture log;
    BuildProps({PropEntry("crate", 0, 0)});
    auto* crate = Placed<BreakableLevelObject>();
    auto* loader = crate->GameObject().GetComponentsInChildren<VisualPresetLoader>().front();
    ASSERT_NE(loader->CurrentVisual(), nullptr) << "the first preset stands in";
    EXPECT_GE(
        log.Count(eng::LogLevel::Warning, "Visual loading error!!! 5 visual variant not present on Crate"),
        1);
    EXPECT_TRUE(log.Contains("Using White_0 instead."));
}

TEST_F(TrapTest, ALoaderWithoutPresetsLoadsNothingAndOneWithoutOwnerSaysSo) {
    eng::LogCapture log;
    eng::GameObject* owned = eng::GameObject::Create("Prop");
    auto* prop = owned->AddComponent<SimpleLevelObject>();
    eng::GameObject* visual = eng::GameObject::Create("Visual");
    // The parent is set before the loader is added, so the loader has the prop above it from the
    // start.
    visual->Transform().SetParent(&owned->Transform(), false);
    auto* empty = visual->AddComponent<VisualPresetLoader>();
    // No chunk places this prop, so the test makes the call itself; the messages checked below are
    // expected once it returns.
    prop->InitializationFinished();
    EXPECT_EQ(empty->CurrentVisual(), nullptr);
    EXPECT_TRUE(log.Contains("Can't load envPreset White_0 on Prop"));
    EXPECT_TRUE(log.Contains("Specify level Object owner for Visual"));

    // No frame is stepped: adding the component must be enough to log the error. The capture spans
    // both halves, so a count of 1 also shows that the loader under the prop did not log it.
    eng::GameObject::Create("Lonely")->AddComponent<VisualPresetLoader>();
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "VisualPresetLoader without level object connected!!!"), 1);
}

TEST_F(TrapTest, EachAssignmentDrawsAFreshLookAndReturnsTheOldOne) {
    BuildProps({PropEntry("crate", 0, 0)});
    auto* crate = Placed<BreakableLevelObject>();
    auto* loader = crate->GameObject().GetComponentsInChildren<VisualPresetLoader>().front();
    VisualVariant* first = loader->CurrentVisual();
    ASSERT_NE(first, nullptr);
    // Assigning the crate again makes its loader draw again. The pool may hand out the very same
    // look, which is why the check below accepts first == second.
    crate->AssignToChunk(*chunk);
    VisualVariant* second = loader->CurrentVisual();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsIdleInPool());
    EXPECT_TRUE(first == second || first->IsIdleInPool()) << "at most one look is out per loader";
    // The look goes back together with its crate. It is pooled, not destroyed, so the pointer can
    // still be read.
    crate->ReturnToPool();
    EXPECT_EQ(loader->CurrentVisual(), nullptr);
    EXPECT_TRUE(second->IsIdleInPool());
}

TEST_F(TrapTest, AnExplosiveIsNoTargetWhileTheSoldierStandsInItsBlastAndStopsCheckingWhenReturned) {
    StartSession();
    ASSERT_NE(Soldier(), nullptr);
    // All distances below are measured from this one reading, so the soldier has to stay where he
    // is.
    const eng::Vector3 soldier = Soldier()->GetWorldPos();
    BuildProps({PropEntry("barrel", 0, 0)});
    Barrel* barrel = Placed<Barrel>();
    ASSERT_NE(barrel, nullptr);
    // The distances 5, 2 and 3.5 go out, in and out again, so the radius must lie between 2 and
    // 3.5. Each wait of 0.1 s is longer than the 0.09 s check interval.
    barrel->Transform().SetPosition(soldier + eng::Vector3(5, 0, 0));
    Advance(0.1f);
    EXPECT_TRUE(barrel->CanBeTarget());
    barrel->Transform().SetPosition(soldier + eng::Vector3(2, 0, 0));
    Advance(0.1f);
    EXPECT_FALSE(barrel->CanBeTarget()) << "within 0.09 s of the soldier coming inside its radius";
    barrel->Transform().SetPosition(soldier + eng::Vector3(3.5f, 0, 0));
    Advance(0.1f);
    EXPECT_TRUE(barrel->CanBeTarget());
    EXPECT_TRUE(barrel->IsChecking());
    barrel->ReturnToPool();
    EXPECT_FALSE(barrel->IsChecking()) << "nothing ticks in the pool";

    // A destroyed explosive stops its check too (the sanitizer catches a tick on freed memory).
    BuildProps({PropEntry("barrel", 0, 0)});
    Barrel* doomed = Placed<Barrel>();
    ASSERT_TRUE(doomed && doomed->IsChecking());
    // Destroyed without a return to the pool first. The 0.3 s that follow would hold three checks
    // at 0.09 s if one were still running.
    eng::Destroy(&doomed->GameObject());
    Advance(0.3f);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(TrapTest, SwitchRangesIncludeBothEnds) {
    eng::GameObject* holder = eng::GameObject::Create("Indicator");
    eng::GameObject* low = eng::GameObject::Create("Low");
    eng::GameObject* high = eng::GameObject::Create("High");
    auto* indicator = holder->AddComponent<VisualSwitchPercentIndicator>();
    // Writes the whole list of ranges. The field type is ignored, so the name alone guards the
    // cast.
    struct SetRanges : eng::Fields {
        std::vector<VisualSwitchPercentIndicator::SwitchConfig> configs;
        void Visit(const char* name, void* value, const eng::FieldType&) override {
            if (std::string(name) == "_config")
                *static_cast<std::vector<VisualSwitchPercentIndicator::SwitchConfig>*>(value) = configs;
        }
    } set;
    // The ranges meet at 0.5, so Apply(0.5) lies in both and shows both roots, while 0.8 lies only
    // in the second. A float holds 0.5 exactly, so rounding cannot blur the shared end.
    set.configs.resize(2);
    set.configs[0].ProgressRange = {0, 0.5f};
    set.configs[0].Root.Reset(low);
    set.configs[1].ProgressRange = {0.5f, 1};
    set.configs[1].Root.Reset(high);
    indicator->Reflect(set);
    indicator->Apply(0.5f);
    EXPECT_TRUE(low->ActiveSelf());
    EXPECT_TRUE(high->ActiveSelf());
    indicator->Apply(0.8f);
    EXPECT_FALSE(low->ActiveSelf());
    EXPECT_TRUE(high->ActiveSelf());
}

TEST_F(TrapTest, AZoneLookFillsAndTurnsComplete) {
    BuildProps({PropEntry("repairzone", 0, 0)}, 2);
    auto* zone = Placed<LevelObjectBase>();
    auto* look = zone->GameObject().GetComponentsInChildren<VisualPresetLoader>().front()->CurrentVisual();
    ASSERT_NE(look, nullptr);
    eng::GameObject* fill = look->GameObject().Find("Fill");
    ASSERT_NE(fill, nullptr);
    // Read before the player arrives, as the baseline for the growth.
    const float empty = fill->Transform().LocalScale().x;
    eng::GameObject* player = MakePlayer({0, 0, -5});
    Step(2);
    player->Transform().SetPosition({0, 0, 0});
    // The interaction time is the authored one: the disc must have grown by more than 0.3 after 1
    // s, and the zone must be complete after 2.1 s in total.
    Advance(1.0f);
    EXPECT_GT(fill->Transform().LocalScale().x, empty + 0.3f) << "the disc grows with the progress";
    Advance(1.1f);
    EXPECT_TRUE(look->GameObject().Find("Completed")->ActiveSelf());
    EXPECT_FALSE(look->GameObject().Find("Uncompleted")->ActiveSelf());
}

}  // namespace
}  // namespace game::test
