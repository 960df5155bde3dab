// A small world for the character tests: the game's real assets (rigs, clips,
// animator controllers, equipment), a pool, a ground slab on the Ground layer
// and the game's layer collision table, so rented characters animate, ragdoll
// and fall as they do in play. Headless unless a test opens a window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/actors/Actor.h"
#include "game/core/Pool.h"

namespace game::testing {

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool Headless() const { return true; }

    /// An actor of the template (an asset id), rented from the pool at pos and set up; nullptr
    /// (and a failure) when the template does not give one.
    Actor* Spawn(const std::string& templateId, const eng::Vector3& pos = eng::Vector3::Zero());
    void Step(int frames = 1, float dt = 0.02f);

    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    Pool* pool = nullptr;
};

}  // namespace game::testing
