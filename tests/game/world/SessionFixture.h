// A running session over the shipped configuration: the model, the manager
// (through the asset reader's path) and its own preferences file, in the main
// menu with the chunk of the current progress built.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WorldFixture.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game::test {

class SessionTest : public WorldTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _prefs = std::filesystem::temp_directory_path() /
                 (std::string("pathstrike_world_") + info->name() + ".db");
        RemovePrefs();
        eng::Prefs::Open(_prefs);
        config = assets->Get<GameManagerConfig>("configs/GameManagerConfig");
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override {
        engine.ActiveScene().DestroyAll();
        eng::Prefs::Close();
        RemovePrefs();
    }
    void BuildScene() {
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        auto holder = eng::GameObject::CreateDetached("GameManager");
        manager = holder->AddComponent<GameManager>();
        SetManagerConfig set(config);
        manager->Reflect(set);
        engine.ActiveScene().AddRoot(std::move(holder));
        Step(1);  // the first frame enters MainMenu, which builds the chunk
        ASSERT_EQ(manager->GameState().Value(), GameStates::MainMenu);
    }
    Chunk* Current() const { return manager->CurrentChunk().Value().Get(); }
    void RemovePrefs() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(_prefs.string() + suffix);
    }

    GameManagerConfig* config = nullptr;
    GameManager* manager = nullptr;

private:
    std::filesystem::path _prefs;
};

}  // namespace game::test
