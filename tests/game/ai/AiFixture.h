// The combat tests' fighting ground with a walkable plate (x and z -20..20,
// its navigation mesh built) and a catalogue of enemy templates made in code:
// tests rent enemies from the pool, place real spawners in the current chunk
// and play the session's states directly.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/ai/EnemyBase.h"
#include "game/ai/spawners/EnemySpawner.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/SpawnerData.h"
#include "tests/game/combat/CombatFixture.h"

namespace game::test {

class AiTest : public CombatTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A detached template from a description, kept for the test; enemies are added to the catalogue.
    eng::GameObject& Template(const nlohmann::json& description);
    /// An enemy with an agent, a body on "Enemy" and an EnemyAI; extra components go on its root,
    /// children below it.
    static nlohmann::json EnemyWith(const std::string& name, nlohmann::json components,
                                    nlohmann::json children = nlohmann::json::array(), int health = 10);
    /// Rents an enemy of the template at pos facing +z (no spawner).
    EnemyBase& Rent(eng::GameObject& enemyTemplate, const eng::Vector3& pos);
    /// Rents a spawner (or boss spawner) at pos, hands it the entries, registers it in the current
    /// chunk; StartSpawn is left to the test.
    EnemySpawner& PlaceSpawner(const eng::Vector3& pos,
                               const std::vector<SpawnerData::SpawnEntryData>& entries, bool boss = false);
    /// Returns the current chunk's objects and builds a new empty current chunk of goal type.
    Chunk& FreshChunk(GoalTypes goal);
    /// Runs frames of dt until done() or the limit; true when done.
    template <class Fn>
    bool StepUntil(Fn&& done, int maxFrames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(1, dt);
        }
        return done();
    }

    LevelObjectsConfig catalogue;
    eng::GameObject* spawnerTemplate = nullptr;
    eng::GameObject* bossSpawnerTemplate = nullptr;

private:
    std::vector<std::unique_ptr<eng::GameObject>> _templates;
};

}  // namespace game::test
