// The persistent model: which parameters are stored under which keys, with
// which defaults; writes at the moment of change; unlock keys; migration.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameModel.h"

namespace game {
namespace {

// Gives each test its own scratch store and an engine. The store opens in SetUp and closes in
// TearDown, both within the engine's lifetime, because gtest constructs the members before SetUp
// and destroys them after TearDown.
class GameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("pathstrike_model_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        // A run that was interrupted may have left its file behind, and old values would then hide
        // the defaults these tests expect.
        std::filesystem::remove(path);
        eng::Prefs::Open(path);
        // The version is set by a static call and outlives a test, so every test starts by putting
        // it back to a known value.
        eng::Application::SetVersion("1.0.0");
    }
    void TearDown() override {
        // The store is closed first so that its files are no longer in use when they are deleted.
        eng::Prefs::Close();
        std::filesystem::remove(path);
        std::filesystem::remove(path.string() + "-wal");
        std::filesystem::remove(path.string() + "-shm");
    }
    // Stored values are bound when the component is added, so a test that needs earlier settings
    // must write them to Prefs before calling this.
    GameModel* CreateModel() { return eng::GameObject::Create("GameModel")->AddComponent<GameModel>(); }

    std::filesystem::path path;
    eng::Engine engine;
};

TEST_F(GameModelTest, InitStoresEveryBoundParameterWithItsDefault) {
    // Creating the model is the whole action under test: no parameter is set, so the keys found
    // below were written during creation.
    CreateModel();
    struct Key {
        const char* name;
        int value;  // ints and bools are stored as integers
    };
    const Key intKeys[] = {
        {"SoftCount", 0},
        {"SoftSessionCount", 0},
        {"WinCount", 0},
        {"LoseCount", 0},
        {"VibrationDisabled", 0},
        {"SoundDisabled", 0},
        {"NoAdsEnabled", 0},
        {"ActionCameraEnabled", 0},
        {"LowFps", 0},
        {"TotalPlayTimeSeconds", 0},
        {"TotalGamesPlayed", 0},
        {"CurrentWorldNum", 0},
        {"CurrentLevelNum", 0},
        {"CurrentStageNum", 0},
        {"MaxStageNum", 0},
        {"FallBackStageNum", 0},
        {"ChunksCompletedAll", 0},
        {"LevelsCompletedAll", 0},
        {"HighScore", 0},
        {"CurrentRandomLevelIndex", 0},
        {"CurrentEnvironmentType", 0},
        {"CurrentPlayerSkinType", 0},
        {"CurrentPlayerWeaponType", 0},
        {"CurrentEnemiesSkinType", 0},
        {"GameProgress", 0},
        {"BloodEnabled", 1},
        {"AbilityEnabled", 0},
        {"RunAndFireEnabled", 0},
        {"RunAndFireMeleeEnabled", 0},
        {"CameraShakeEnabled", 0},
        {"PlayerImmortalityEnabled", 0},
        {"HealthbarsEnabled", 1},
        {"SlowMotionEnabled", 1},
        {"GroundVisualPresetId", 0},
        {"DecorVisualPresetId", 0},
        {"GrassVisualPresetId", 0},
        {"WoodVisualPresetId", 0},
        {"FxVisualPresetId", 0},
        {"BloodFxVisualPresetId", 0},
        {"GameCameraFov", 50},
        {"SpawnRuleId", 0},
        {"PlayerHedgearId", 0},
        {"GameCameraType", 2},
        {"TutorialEnabled", 0},
        {"EnemySpawnMult", 0},
        {"KeysCount", 0},
    };
    eng::Prefs& prefs = eng::Prefs::Current();
    for (const Key& k : intKeys) {
        EXPECT_TRUE(prefs.HasKey(k.name)) << k.name;
        // No default is -99, so a missing key cannot pass for a stored value.
        EXPECT_EQ(prefs.GetInt(k.name, -99), k.value) << k.name;
    }
    for (const char* name : {"CurrentMainCharacter", "CurrentWeapon"}) {
        EXPECT_TRUE(prefs.HasKey(name)) << name;
        EXPECT_EQ(prefs.GetString(name, "x"), "") << name;
    }
    EXPECT_EQ(prefs.GetString("CurrentVersion"), "1.0.0");
    // Memory-only parameters and the rate-us flag are not bound.
    for (const char* name :
         {"RateUsShowed", "CharacterUnlock", "PlayerArmorId", "LowQuality", "MaxStageNum2"}) {
        EXPECT_FALSE(prefs.HasKey(name)) << name;
    }
}

TEST_F(GameModelTest, ChangesAreWrittenAtOnceAndReadBackByTheNextRun) {
    GameModel* model = CreateModel();
    int notified = 0;
    // Subscribing does not report the current value: the one notification expected below comes
    // from the first write of 120. The handle stays in a local so the subscription lasts through
    // the writes.
    auto sub = model->GetIntParam(GameParams::SoftCount).SubscribeChanges([&](const int&) { ++notified; });
    model->SetIntParam(GameParams::SoftCount, 120);
    model->SetIntParam(GameParams::SoftCount, 120);  // same value: nobody hears it
    model->SetBoolParam(GameParams::SoundDisabled, true);
    model->SetStringParam(GameParams::CurrentWeapon, "Rifle");
    EXPECT_EQ(notified, 1);
    // Read while the model is still alive and before any frame is stepped, which shows that the
    // write does not wait for a save or a shutdown.
    EXPECT_EQ(eng::Prefs::Current().GetInt("SoftCount"), 120);

    // The old model is destroyed and the store reopened from the same path, so the values checked
    // below must come from the file and not from the first model's memory.
    eng::Destroy(&model->GameObject());
    engine.StepFrame(0.02f);
    eng::Prefs::Open(path);  // a second launch
    eng::Engine second;
    GameModel* again = eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
    EXPECT_EQ(again->GetIntParam(GameParams::SoftCount).Value(), 120);
    EXPECT_TRUE(again->GetBoolParam(GameParams::SoundDisabled).Value());
    EXPECT_EQ(again->GetStringParam(GameParams::CurrentWeapon).Value(), "Rifle");
}

TEST_F(GameModelTest, UnboundParametersLiveInMemory) {
    GameModel* model = CreateModel();
    // The reference is taken before the write, so reading 3 through it later shows that the cell
    // is updated in place. Code that holds on to a cell depends on this.
    const auto& cell = model->GetIntParam(GameParams::PlayerArmorId);
    EXPECT_EQ(cell.Value(), 0);
    model->SetIntParam(GameParams::PlayerArmorId, 3);
    EXPECT_EQ(&model->GetIntParam(GameParams::PlayerArmorId), &cell);  // the same cell every time
    EXPECT_EQ(cell.Value(), 3);
    EXPECT_FALSE(eng::Prefs::Current().HasKey("PlayerArmorId"));
}

TEST_F(GameModelTest, UnlockKeys) {
    GameModel* model = CreateModel();
    EXPECT_FALSE(model->IsWeaponUnlocked("Shotgun"));
    // The -1 fallback separates a key that was never stored from one stored as 0. Merely asking
    // about a weapon creates its key.
    EXPECT_EQ(eng::Prefs::Current().GetInt("WeaponUnlocked_Shotgun", -1), 0);  // asked once: stored as 0
    model->UnlockWeapon("Shotgun");
    EXPECT_TRUE(model->IsWeaponUnlocked("Shotgun"));
    EXPECT_EQ(eng::Prefs::Current().GetInt("WeaponUnlocked_Shotgun"), 1);

    EXPECT_EQ(GameModel::LootDropKey(0, 1, 12, 3), "LootDropCollected_0_1_12_3");
    // Numbers past 9 no longer run together: level 1 entry 11 and level 11 entry 1 keep their own flags.
    model->SetLootDropCollected(0, 1, 0, 11);
    EXPECT_TRUE(model->IsLootDropCollected(0, 1, 0, 11));
    EXPECT_FALSE(model->IsLootDropCollected(0, 11, 0, 1));
    // Without separators, 1, 11, 0, 2 and 11, 1, 0, 2 would both join to 11102, and collecting one
    // drop would mark the other as collected. The underscores keep the two keys apart.
    model->SetLootDropCollected(1, 11, 0, 2);
    EXPECT_FALSE(model->IsLootDropCollected(11, 1, 0, 2));
}

TEST_F(GameModelTest, SetUnlockOnANewKeyKeepsTheNewValueOverAStoredZero) {
    // The zero is in the store before the model exists, and SetUnlock is the model's first use of
    // this key. Loading the stored 0 at that point must not undo the value being set.
    eng::Prefs::Current().SetInt("WeaponUnlocked_Pistol", 0);
    GameModel* model = CreateModel();
    model->SetUnlock("WeaponUnlocked_Pistol", true);
    EXPECT_TRUE(model->IsWeaponUnlocked("Pistol"));
    EXPECT_EQ(eng::Prefs::Current().GetInt("WeaponUnlocked_Pistol"), 1);
}

TEST_F(GameModelTest, RateUsGoesStraightToStoredSettings) {
    GameModel* model = CreateModel();
    // This flag has no bound parameter, so the test checks it both through the getter and directly
    // in the store.
    EXPECT_FALSE(model->IsRateUsShowed());
    model->SetRateUsShowed(true);
    EXPECT_EQ(eng::Prefs::Current().GetInt("RateUsShowed"), 1);
    EXPECT_TRUE(model->IsRateUsShowed());
}

TEST_F(GameModelTest, VersionMigrationMultipliesOnlyFromTheFirstVersion) {
    struct Case {
        const char* stored;
        const char* app;
        int completedBefore;
        int completedAfter;
    };
    const Case cases[] = {
        {"1.0.0", "1.0.0", 3, 3},   // same version: nothing
        {"1.0.0", "1.1.0", 3, 12},  // from the first version: shifted left by two
        {"1.1.0", "1.2.0", 3, 3},   // any other change keeps the counter
    };
    for (const Case& c : cases) {
        // Version and counter must be in place before the model is created, since migration
        // happens at creation. Both are rewritten for every case because the one before may have
        // changed them: the second case leaves version 1.1.0 and a counter of 12.
        eng::Prefs::Current().SetString("CurrentVersion", c.stored);
        eng::Prefs::Current().SetInt("LevelsCompletedAll", c.completedBefore);
        eng::Application::SetVersion(c.app);
        // Each case has its own engine, which ends with the loop body, so the next case creates a
        // new model and goes through migration again.
        eng::Engine run;
        GameModel* model = eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        // From 1.0.0 to 1.1.0 the counter goes from 3 to 3 << 2 = 12. From 1.1.0 to 1.2.0 it stays
        // at 3.
        EXPECT_EQ(model->GetIntParam(GameParams::LevelsCompletedAll).Value(), c.completedAfter) << c.stored;
        // The new version is stored even when the counter is left alone. On the next launch the
        // versions match, so the counter is not multiplied a second time.
        EXPECT_EQ(eng::Prefs::Current().GetString("CurrentVersion"), c.app);
    }
    eng::Application::SetVersion("1.0.0");
}

// Stages count from 0, so stage 3 is the last of four entries and 4 is past the end. Indexes
// outside the list, a 0 entry and an entry that is not a number all answer false. The check is
// static, so no store or model is set up.
TEST(GameModelStages, InterstitialStageListTable) {
    struct Case {
        const char* list;
        int stage;
        bool expected;
    };
    const Case cases[] = {
        {"1,1,1,1", 0, true}, {"1,1,1,1", 3, true}, {"1,1,1,1", 4, false},
        {"1,0,1", 1, false},  {"1,x,1", 1, false},  {"1,1,1,1", -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameModel::IsStageEnabledInList(c.list, c.stage), c.expected) << c.list << " " << c.stage;
    }
}

}  // namespace
}  // namespace game
