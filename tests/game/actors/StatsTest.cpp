/*
 * Checks how a stat adds affectors to its authored base and when it publishes the result. GetValue
 * gives the current sum, while ResultValue holds the published one, refreshed by a recalculation
 * or by a change of affectors. Most tests therefore set the base and recalculate first, and attach
 * a Recorder only then, so that it sees just the later changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Stat.h"

namespace game {
namespace {

// Keeps the published changes in order; the value already there when it subscribes is not among
// them. The callback captures this, so a recorder must not be copied or moved while subscribed.
template <class T>
struct Recorder {
    std::vector<T> values;
    eng::Subscription subscription;
    explicit Recorder(Stat<T>& stat) {
        subscription = stat.ResultValue().SubscribeChanges([this](const T& v) { values.push_back(v); });
    }
};

TEST(Stat, AffectorAddsAndRemovesExactlyItsContribution) {
    IntStat stat;
    stat.AuthoredBaseValue() = 100;
    stat.RecalculateAffectors();
    Recorder rec(stat);
    // An Item is only a handle: the stat tells affectors apart by its address, and the amount is
    // passed separately.
    const IntStat::Item boost;
    stat.AddAffector(&boost, 5);
    EXPECT_EQ(stat.GetValue(), 105);
    EXPECT_EQ(stat.ResultValue().Value(), 105);
    stat.RemoveAffector(&boost);
    EXPECT_EQ(stat.GetValue(), 100);
    EXPECT_EQ(rec.values, (std::vector<int>{105, 100}));
}

TEST(Stat, DuplicateNullAndUnknownHandlesChangeNothing) {
    FloatStat stat;
    stat.AuthoredBaseValue() = 3.5f;
    stat.RecalculateAffectors();
    Recorder rec(stat);
    const FloatStat::Item first;
    const FloatStat::Item stranger;
    stat.AddAffector(&first, 1.0f);
    stat.AddAffector(&first, 10.0f);  // the first amount stays
    stat.AddAffector(nullptr, 2.0f);
    stat.RemoveAffector(&stranger);
    stat.RemoveAffector(nullptr);
    EXPECT_FLOAT_EQ(stat.GetValue(), 4.5f);
    // A single entry shows that the four ignored calls didn't publish either. Had the second add
    // counted, the sum would be 14.5 or 13.5.
    EXPECT_EQ(rec.values, (std::vector<float>{4.5f}));
}

TEST(Stat, NegativeAffectorsAreNotClampedAtZero) {
    IntStat stat;
    stat.AuthoredBaseValue() = 10;
    stat.RecalculateAffectors();
    const IntStat::Item a;
    const IntStat::Item b;
    stat.AddAffector(&a, -8);
    stat.AddAffector(&b, -7);
    EXPECT_EQ(stat.GetValue(), -5);
    EXPECT_EQ(stat.ResultValue().Value(), -5);
}

TEST(Stat, BaseValueTakesEffectAtTheNextRecalculation) {
    IntStat stat;
    stat.AuthoredBaseValue() = 30;
    // The int stat computes on the spot; the published result waits for a recalculation.
    EXPECT_EQ(stat.GetValue(), 30);
    EXPECT_EQ(stat.ResultValue().Value(), 0);
    stat.RecalculateAffectors();
    EXPECT_EQ(stat.ResultValue().Value(), 30);
}

TEST(ActorStatsComponent, PublishesAuthoredValuesAtCreation) {
    eng::Engine engine;
    auto holder = eng::GameObject::CreateDetached("Soldier");
    auto* stats = holder->AddComponent<ActorStats>();
    stats->HealthPoints().AuthoredBaseValue() = 40;
    stats->MovementSpeed().AuthoredBaseValue() = 6.0f;
    EXPECT_EQ(stats->HealthPoints().ResultValue().Value(), 0);
    // Joining the active scene is what publishes the values. While the holder is detached the base
    // values can still be written, and the published health stays 0.
    engine.ActiveScene().AddRoot(std::move(holder));
    EXPECT_EQ(stats->HealthPoints().ResultValue().Value(), 40);
    EXPECT_FLOAT_EQ(stats->MovementSpeed().GetValue(), 6.0f);
    engine.ActiveScene().DestroyAll();
}

}  // namespace
}  // namespace game
