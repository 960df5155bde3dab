// The session finds the persistent model of the scene and engine it runs in.
// A model left from an earlier scene or an earlier engine is gone; reaching it
// would write the counters into freed memory or into a model nobody reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game {
namespace {

class SessionModelLookup : public ::testing::Test {
protected:
    void SetUp() override {
        _path = std::filesystem::temp_directory_path() /
                (std::string("pathstrike_lookup_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        RemovePrefs();
        eng::Prefs::Open(_path);
    }
    void TearDown() override {
        eng::Prefs::Close();
        RemovePrefs();
    }

    /// A scene's session, with or without its persistent model.
    static void BuildSession(eng::Scene& scene, bool withModel) {
        if (withModel) scene.CreateObject("GameModel")->AddComponent<GameModel>();
        scene.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    /// Adds soft currency through the scene's session and answers the model that received it.
    static GameModel* AddSoftThroughSession(int amount) {
        GameManager* manager = GameManager::Instance();
        EXPECT_NE(manager, nullptr);
        if (!manager) return nullptr;
        manager->AddSoft(amount);
        return GameModel::Instance();
    }
    static int Soft(GameModel& model) { return model.GetIntParam(GameParams::SoftCount).Value(); }

private:
    void RemovePrefs() {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(_path.string() + suffix);
    }
    std::filesystem::path _path;
};

TEST_F(SessionModelLookup, AfterASceneChangeTheCountersReachTheNewScenesModel) {
    eng::Engine engine;
    eng::LogCapture log;
    BuildSession(engine.ActiveScene(), false);
    engine.StepFrame(0.02f);
    GameModel* own = AddSoftThroughSession(5);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Soft(*own), 5);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no GameModel in the scene"), 1);

    engine.ReplaceSceneAtEndOfFrame("Next", [](eng::Scene& scene) { BuildSession(scene, true); });
    engine.StepFrame(0.02f);
    engine.StepFrame(0.02f);
    log.Clear();

    GameModel* next = GameModel::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsDestroyed());
    EXPECT_EQ(AddSoftThroughSession(7), next);
    EXPECT_EQ(Soft(*next), 12);  // the stored 5 read back, then the new 7
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no GameModel"), 0);
}

TEST_F(SessionModelLookup, ASecondEngineNeverReachesTheFirstEnginesModel) {
    auto first = std::make_unique<eng::Engine>();
    BuildSession(first->ActiveScene(), false);
    first->StepFrame(0.02f);
    ASSERT_NE(AddSoftThroughSession(3), nullptr);
    first.reset();

    // A model of its own again: the first one went with its engine.
    {
        eng::Engine second;
        BuildSession(second.ActiveScene(), false);
        second.StepFrame(0.02f);
        GameModel* own = AddSoftThroughSession(4);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(Soft(*own), 7);
        EXPECT_EQ(second.ActiveScene().FindObjectOfType<GameModel>(), own);
    }

    eng::Engine third;
    BuildSession(third.ActiveScene(), true);
    third.StepFrame(0.02f);
    GameModel* authored = third.ActiveScene().FindObjectOfType<GameModel>();
    ASSERT_NE(authored, nullptr);
    EXPECT_EQ(AddSoftThroughSession(2), authored);
    EXPECT_EQ(Soft(*authored), 9);
}

}  // namespace
}  // namespace game
