// The level world's effects are pooled: a blast, a break or a pickup sparkle
// is rented where it happens, goes back by itself after its lifetime, and a
// reused one shows nothing of its previous life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/fx/FxPoolable.h"
#include "game/world/breakables/BreakableLevelObject.h"
#include "game/world/visuals/WorldFx.h"

namespace game::test {
namespace {

using eng::Vector3;

// Rents effects through WorldFx::Play, steps the engine and checks what the pool and the particle
// systems hold afterwards. The first test calls Play directly, the second reaches it by breaking
// crates, and the third passes references that cannot yield an effect. Reuse is proved by pointer
// identity: an effect that went back must be the very object handed out next, so each rental has
// to end before the following one starts.
class WorldFxTest : public PropsTest {
protected:
    eng::AssetRef<eng::GameObject> Effect(const std::string& id) {
        return eng::AssetRef<eng::GameObject>(id, assets->GetTemplate(id));
    }
    // The pointers lead into the systems' own particle storage, so use the result before the next
    // Step or return to the pool. Passing true also takes in inactive children, which lets the
    // tests look inside an effect that is already back in the pool.
    static std::vector<const eng::Particle*> LiveParticles(eng::GameObject& root) {
        std::vector<const eng::Particle*> live;
        for (auto* system : root.GetComponentsInChildren<eng::ParticleSystem>(true)) {
            for (const eng::Particle& particle : system->Particles())
                live.push_back(&particle);
        }
        return live;
    }
    // Matches on part of the name, so an instance whose name merely contains the template's name
    // still counts.
    std::vector<FxPoolable*> ActiveEffects(const std::string& name) {
        std::vector<FxPoolable*> found;
        for (FxPoolable* fx : engine.ActiveScene().FindObjectsOfType<FxPoolable>()) {
            if (fx->GameObject().Name().find(name) != std::string::npos) found.push_back(fx);
        }
        return found;
    }
};

TEST_F(WorldFxTest, EachEffectReturnsByItselfAndAReusedOneStartsWithoutTheLastLifesParticles) {
    for (const char* id :
         {"templates/world/fx/ExplosionFx", "templates/world/fx/BreakFx", "templates/world/fx/PickUpFx"}) {
        // The two places lie 40 units apart, so a particle left over from the first life would be
        // far outside the 5 unit limit checked around the second.
        const Vector3 first(-20, 0, 0);
        const Vector3 second(20, 0, 0);
        FxPoolable* fx = WorldFx::Play(Effect(id), "test", first);
        ASSERT_NE(fx, nullptr) << id;
        Step(3);
        ASSERT_FALSE(LiveParticles(fx->GameObject()).empty()) << id << ": it plays when rented";

        // Taken back mid-flight (as a scene change would), then rented elsewhere.
        fx->ReturnToPool();
        // Checked before the next rental, so it is the return itself that must clear the
        // particles.
        EXPECT_TRUE(LiveParticles(fx->GameObject()).empty()) << id;
        FxPoolable* again = WorldFx::Play(Effect(id), "test", second);
        ASSERT_EQ(again, fx) << id << ": the pool hands out the same effect";
        Step(3);
        const std::vector<const eng::Particle*> live = LiveParticles(again->GameObject());
        ASSERT_FALSE(live.empty()) << id;
        for (const eng::Particle* particle : live) {
            EXPECT_LT(Vector3::Distance(particle->position, second), 5.0f)
                << id << ": a particle of the first life is still drawn";
        }

        // Converts seconds to frames at 60 per second: a lifetime of 1.5 gives 90 + 3 = 93. The
        // cast drops any fraction of a frame, and the three extra frames cover that.
        const int frames = static_cast<int>(again->LifeTime() * 60) + 3;
        Step(frames);
        EXPECT_TRUE(again->IsIdleInPool()) << id << ": it goes back after its lifetime";
        EXPECT_TRUE(LiveParticles(again->GameObject()).empty()) << id;
    }
}

TEST_F(WorldFxTest, ABreakingCrateRentsItsEffectAndTheNextBreakReusesIt) {
    BuildProps({PropEntry("crate", -3, 0), PropEntry("crate", 3, 0)});
    auto* first = Placed<BreakableLevelObject>(0);
    auto* second = Placed<BreakableLevelObject>(1);
    ASSERT_TRUE(first && second);

    // One hit of 100 has to break the crate, since the effect is looked up with no step in
    // between.
    first->MakeDamage(100, first->GetWorldPos(), Vector3::Zero());
    const std::vector<FxPoolable*> shown = ActiveEffects("BreakFx");
    ASSERT_EQ(shown.size(), 1u) << "the break shows one pooled effect";
    FxPoolable* effect = shown.front();
    EXPECT_EQ(effect->Transform().Position(), first->GetWorldPos());
    EXPECT_EQ(effect->Transform().Parent(), nullptr) << "it stays where the crate broke";

    Advance(effect->LifeTime() + 0.1f);
    EXPECT_TRUE(effect->IsIdleInPool());
    EXPECT_TRUE(ActiveEffects("BreakFx").empty());

    // The first effect is idle by now; were it still playing, the pool could not hand it out
    // again.
    second->MakeDamage(100, second->GetWorldPos(), Vector3::Zero());
    const std::vector<FxPoolable*> reused = ActiveEffects("BreakFx");
    ASSERT_EQ(reused.size(), 1u);
    EXPECT_EQ(reused.front(), effect) << "no new copy is made";
    EXPECT_EQ(effect->Transform().Position(), second->GetWorldPos());
}

TEST_F(WorldFxTest, AnEffectTemplateThatIsNoPooledEffectIsReportedAndShowsNothing) {
    const std::string id = "templates/world/props/Crate";
    // Capturing has to begin before Play, or the error would go uncounted.
    eng::LogCapture capture;
    EXPECT_EQ(WorldFx::Play(Effect(id), "CrateLook", Vector3::Zero()), nullptr);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error, "CrateLook: effect template '" + id + "'"), 1)
        << "the owner and the template are named";
    // An empty reference also gives null; the log count was taken earlier, so this line checks
    // only the result.
    EXPECT_EQ(WorldFx::Play(eng::AssetRef<eng::GameObject>(), "CrateLook", Vector3::Zero()), nullptr);
}

}  // namespace
}  // namespace game::test
