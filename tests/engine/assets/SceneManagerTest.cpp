/*
 * Loads scenes by name through SceneManager and checks when the current scene is replaced and in
 * which order component hooks run. LoadScene accepts or refuses a scene at once, but the swap
 * waits for Engine::StepFrame. An object named Keep in the starting scene shows whether that scene
 * is still there. Hooks are recorded in a shared log that the tests clear between steps.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace assets_test {
namespace {

using Hooks = std::vector<std::string>;

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The database belongs to the engine, so its root is set here instead of through a
        // constructor.
        AssetDatabase& db = engine.GetSystem<AssetDatabase>();
        db.SetRoot(FixturesDir());
        db.SetLayerResolver(FixtureLayer);
        keep = GameObject::Create("Keep");
        // The log is shared between tests, so entries from an earlier one must be dropped.
        HookLog().clear();
    }

    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (const auto& root : engine.ActiveScene().Roots()) {
            // Destroyed roots can still be listed by the scene, so they are filtered out.
            if (!root->IsDestroyed()) names.push_back(root->Name());
        }
        return names;
    }

    Engine engine;
    // Turns false once the object is destroyed. Declared after engine, so it is released first.
    Ref<GameObject> keep;
};

TEST_F(SceneManagerTest, SceneReplacesTheCurrentOneAtTheEndOfTheFrameWithHooksInExecutionOrder) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    // An accepted load changes nothing until the frame is stepped.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Untitled");
    EXPECT_TRUE(keep);

    engine.StepFrame(0.02f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_FALSE(keep);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Late", "Early", "Dormant", "Grunt", "Broken"}));
    // Created across the whole scene by execution order; the inactive object not at all.
    EXPECT_EQ(HookLog(), (Hooks{"early.OnCreate", "early.OnEnable", "late.OnCreate", "late.OnEnable"}));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "scenes/Main.json: objects[4].components: expected an array, got string"),
        1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Scene& scene = engine.ActiveScene();
    EXPECT_EQ(scene.Find("Late")->GetComponent<Recorder>()->_peer.Get(),
              scene.Find("Early")->GetComponent<EarlyRecorder>());
    EXPECT_FALSE(scene.Find("Dormant")->ActiveSelf());
    GameObject* grunt = scene.Find("Grunt");
    EXPECT_EQ(grunt->Transform().Position(), Vector3(3, 0, 4));
    // The reference must point into this object's own hierarchy.
    EXPECT_EQ(grunt->GetComponent<Shooter>()->_marker.Get(),
              grunt->Find("Anchor/Bar")->GetComponent<Marker>());

    HookLog().clear();
    engine.StepFrame(0.02f);
    EXPECT_EQ(HookLog(), (Hooks{"early.OnStart", "late.OnStart"}));
}

struct BadSceneCase {
    const char* name;
    const char* error;
    friend void PrintTo(const BadSceneCase& c, std::ostream* os) { *os << c.name; }
};

class BadSceneTest : public SceneManagerTest, public ::testing::WithParamInterface<BadSceneCase> {};

TEST_P(BadSceneTest, IsReportedAndTheCurrentSceneStays) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(GetParam().name));
    EXPECT_EQ(log.Count(LogLevel::Error, GetParam().error), 1) << GetParam().error;
    // Stepping a frame shows that the refused load left nothing pending.
    engine.StepFrame(0.02f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Untitled");
    EXPECT_TRUE(keep);
}

// Here the whole scene is refused. In "Main", by contrast, a single object with bad components is
// reported and the rest still loads.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(BadSceneCase{"Nowhere", "scenes/Nowhere.json: no such asset file"},
                      BadSceneCase{"NotJson", "scenes/NotJson.json: not valid JSON"},
                      BadSceneCase{"NotAList",
                                   "scenes/NotAList.json: objects: expected an array, got object"}));

}  // namespace
}  // namespace assets_test
