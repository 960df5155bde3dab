// The level world's props over the shipped templates: a persistent model on a
// temporary store, a chunk built from a small document, and helpers to find
// what the chunk placed and to let time pass.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "game/combat/CombatManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game::test {

/// One document entry: a catalogue id at (x, z).
std::string PropEntry(const std::string& id, float x, float z, float y = 0);
/// A document of the given goal type around the entries.
std::string PropDocument(int goalType, const std::vector<std::string>& entries);

class PropsTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds a chunk from the entries with the shipped catalogue and environment.
    Chunk* BuildProps(const std::vector<std::string>& entries, int goalType = 7, int progress = 0);
    /// The n-th placed object of type T (in document order), or nullptr.
    template <class T>
    T* Placed(int n = 0) {
        if (!chunk) return nullptr;
        for (const eng::Ref<LevelObjectBase>& object : chunk->LevelObjects().Items()) {
            if (auto* typed = dynamic_cast<T*>(object.Get()); typed && n-- == 0) return typed;
        }
        return nullptr;
    }
    /// A session over the shipped configuration, in its main menu with its soldier standing.
    GameManager* StartSession();
    /// A session (started when none is) and the scene's combat manager; chunks built afterwards
    /// become the session's current chunk, so blasts find their receivers as they do in play.
    CombatManager* StartCombat();
    /// The session's soldier (after StartSession), or nullptr.
    Player* Soldier() const;
    /// Advances game time by seconds in steps of dt (time scale 1).
    void Advance(float seconds, float dt = 1.f / 60.f);

    GameModel* model = nullptr;
    GameManager* manager = nullptr;
    CombatManager* combat = nullptr;
    Chunk* chunk = nullptr;

private:
    std::filesystem::path _prefs;
};

}  // namespace game::test
