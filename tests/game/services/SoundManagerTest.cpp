// The sound manager heard through the mixer: the sound switch mutes music and one-shots alike,
// one-shots asked for while muted are dropped, music comes back after unmuting however it was
// started, one music name keeps one source, and the state-driven sound still works for an object
// that was returned to its pool and rented again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/core/Pool.h"
#include "game/core/PoolableObject.h"
#include "game/services/PlaySoundOnClick.h"
#include "game/services/PlaySoundOnEnable.h"
#include "game/services/PlaySoundOnGameState.h"
#include "game/services/SoundManager.h"
#include "tests/game/core/SessionFixture.h"
#include "tests/support/SetField.h"

namespace game {
namespace {

using eng::test::SetField;

/// The smallest pooled object: only the pool's bookkeeping.
class PooledObject : public PoolableObject {};

constexpr float kMusicLevel = 0.125f;
constexpr float kShotLevel = 0.25f;

class SoundManagerTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        eng::RegisterAudioTypes();
        RegisterGameTypes();
        eng::TypeRegistry::Component<PooledObject>("PooledObject");
        const int rate = Audio().OutputRate();
        // Constant clips at the output rate, long enough to outlast the frames a test steps, so
        // the mixed level tells exactly which of them sound.
        _clips.push_back(Constant("Theme", kMusicLevel, rate * 30));
        _clips.push_back(Constant("Shot", kShotLevel, rate * 30));
    }

    eng::AudioSystem& Audio() { return engine.GetSystem<eng::AudioSystem>(); }

    std::shared_ptr<eng::AudioClip> Constant(const std::string& name, float value, int frames) {
        return std::make_shared<eng::AudioClip>(
            name, std::vector<float>(static_cast<std::size_t>(frames), value), Audio().OutputRate());
    }

    /// The session scene plus a sound manager that knows the test clips.
    SoundManager& BuildWithSound() {
        BuildScene();
        auto* sound = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        for (const auto& clip : _clips)
            _config.AudioClips.emplace_back("sounds/" + clip->Name(), clip.get());
        SetField(*sound, "Config", eng::AssetRef<SoundConfig>("test", &_config));
        Step(1);
        sound_ = sound;
        return *sound;
    }

    /// The level of the next mixed block (left channel, first frame; the clips are constant).
    float Level() {
        std::vector<float> out(256 * eng::AudioSystem::kChannels, 99.0f);
        Audio().MixInto(out.data(), 256);
        return out[0];
    }

    void SetSoundDisabled(bool disabled) { model_->SetBoolParam(GameParams::SoundDisabled, disabled); }

    std::vector<std::shared_ptr<eng::AudioClip>> _clips;
    SoundConfig _config;
    SoundManager* sound_ = nullptr;
};

TEST_F(SoundManagerTest, MuteSilencesMusicAndSoundsAndDropsWhatIsAskedMeanwhile) {
    SoundManager& sound = BuildWithSound();
    sound.PlayMusic("Theme");
    sound.PlaySound("Shot");
    EXPECT_FLOAT_EQ(Level(), kMusicLevel + kShotLevel);

    SetSoundDisabled(true);
    EXPECT_TRUE(sound.IsSoundDisabled());
    EXPECT_EQ(Level(), 0.0f);  // silent, not merely quiet
    sound.PlaySound("Shot");
    sound.PlayClip(*_clips[1]);
    EXPECT_EQ(Level(), 0.0f);

    // The one-shot from before the mute is still running; the two asked for while muted are not.
    SetSoundDisabled(false);
    EXPECT_FLOAT_EQ(Level(), kMusicLevel + kShotLevel);
}

class MusicAcrossTheMuteTest : public SoundManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MusicAcrossTheMuteTest, MusicIsHeardAfterUnmuting) {
    const bool startWhileMuted = GetParam();
    SoundManager& sound = BuildWithSound();
    if (!startWhileMuted) sound.PlayMusic("Theme");
    SetSoundDisabled(true);
    if (startWhileMuted) sound.PlayMusic("Theme");
    Step(5);
    EXPECT_EQ(Level(), 0.0f);
    SetSoundDisabled(false);
    EXPECT_FLOAT_EQ(Level(), kMusicLevel);
}

INSTANTIATE_TEST_SUITE_P(StartedBeforeOrDuringTheMute, MusicAcrossTheMuteTest, ::testing::Bool());

TEST_F(SoundManagerTest, TheStoredSwitchHoldsFromTheFirstFrame) {
    BuildScene();
    SetSoundDisabled(true);
    auto* sound = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    _config.AudioClips.emplace_back("sounds/Shot", _clips[1].get());
    SetField(*sound, "Config", eng::AssetRef<SoundConfig>("test", &_config));
    sound->PlaySound("Shot");  // before the manager's first frame
    EXPECT_EQ(Level(), 0.0f);
    float master = 0;
    ASSERT_TRUE(Audio().GetFloat("MasterVolume", master));
    EXPECT_EQ(master, SoundManager::kMutedDb);
}

TEST_F(SoundManagerTest, OneSourcePerMusicName) {
    SoundManager& sound = BuildWithSound();
    sound.PlayMusic("Theme");
    sound.PlayMusic("Theme");
    EXPECT_EQ(sound.MusicSourceCount(), 1);
    EXPECT_FLOAT_EQ(Level(), kMusicLevel);  // restarted, not doubled

    sound.StopMusic("Theme");
    EXPECT_EQ(Level(), 0.0f);
    sound.PlayMusic("Shot");  // any clip may be music
    EXPECT_EQ(sound.MusicSourceCount(), 2);
    EXPECT_FLOAT_EQ(Level(), kShotLevel);
}

TEST_F(SoundManagerTest, UnknownNamesPlayNothingAndAreNotRemembered) {
    SoundManager& sound = BuildWithSound();
    EXPECT_EQ(sound.GetAudioClip("Missing"), nullptr);
    sound.PlaySound("Missing");
    sound.PlayMusic("Missing");
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(sound.MusicSourceCount(), 1);  // its source runs without a clip

    // A clip added later under that name is found: misses are not cached.
    auto late = Constant("Missing", 0.5f, Audio().OutputRate());
    _config.AudioClips.emplace_back("sounds/Missing", late.get());
    EXPECT_EQ(sound.GetAudioClip("Missing"), late.get());
    EXPECT_EQ(sound.GetAudioClip("Theme"), _clips[0].get());
}

// A pooled object goes inactive on return and active again on rent; the state-driven music must
// be listening again after that.
TEST_F(SoundManagerTest, GameStateMusicWorksAfterAPoolReRent) {
    BuildWithSound();
    Pool* pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
    auto templateRoot = eng::GameObject::CreateDetached("MenuMusic");
    auto* prototype = templateRoot->AddComponent<PooledObject>();
    auto* player = templateRoot->AddComponent<PlaySoundOnGameState>();
    SetField(*player, "_clipName", std::string("Theme"));
    SetField(*player, "_loop", true);
    SetField(*player, "_gameState", GameStates::MainMenu);
    SetField(*player, "_stopOnStateExit", true);

    PoolableObject* instance = pool->CreateObject(prototype, nullptr);
    // One round from the game back to the menu: silent in the level, heard in the menu.
    auto roundTrip = [this](float expectedInMenu) {
        manager_->StartPlay();
        ASSERT_TRUE(RunUntil(GameStates::LevelStart));
        EXPECT_EQ(Level(), 0.0f);
        manager_->GoToMainMenu();
        ASSERT_TRUE(RunUntil(GameStates::MainMenu));
        EXPECT_FLOAT_EQ(Level(), expectedInMenu);
    };
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    roundTrip(kMusicLevel);

    instance->ReturnToPool();
    ASSERT_EQ(pool->CreateObject(prototype, nullptr), instance);
    roundTrip(kMusicLevel);

    // While it sits in the pool it does not listen.
    manager_->StartPlay();
    ASSERT_TRUE(RunUntil(GameStates::LevelStart));
    instance->ReturnToPool();
    manager_->GoToMainMenu();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(Level(), 0.0f);
}

// A level's music starts with the level and plays on through its stages, and stops when the
// session leaves the level (here, for the menu).
TEST_F(SoundManagerTest, LevelMusicCarriesOnThroughTheStatesItKeeps) {
    BuildWithSound();
    auto* music = eng::GameObject::Create("PlayMusic")->AddComponent<PlaySoundOnGameState>();
    SetField(*music, "_clipName", std::string("Theme"));
    SetField(*music, "_loop", true);
    SetField(*music, "_gameState", GameStates::LevelStart);
    SetField(*music, "_stopOnStateExit", true);
    SetField(*music, "_keepInStates",
             std::vector<GameStates>{GameStates::StageStart, GameStates::Draw, GameStates::Game});
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(Level(), 0.0f);
    ASSERT_TRUE(PlayUntilGame());
    EXPECT_FLOAT_EQ(Level(), kMusicLevel);
    manager_->GoToMainMenu();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(Level(), 0.0f);
}

// An object's own music: it starts whenever the object comes on and, when asked to, stops as it
// goes off; a click sound never loops, whatever was authored.
TEST_F(SoundManagerTest, EnableAndClickComponentsPlayAtTheirMoments) {
    BuildWithSound();
    eng::GameObject* holder = eng::GameObject::Create("Jukebox");
    holder->SetActive(false);
    auto* onEnable = holder->AddComponent<PlaySoundOnEnable>();
    SetField(*onEnable, "_clipName", std::string("Theme"));
    SetField(*onEnable, "_loop", true);
    SetField(*onEnable, "_stopOnDisable", true);
    EXPECT_EQ(Level(), 0.0f);
    for (int round = 0; round < 2; ++round) {
        holder->SetActive(true);
        EXPECT_FLOAT_EQ(Level(), kMusicLevel) << "round " << round;
        holder->SetActive(false);
        EXPECT_EQ(Level(), 0.0f) << "round " << round;
    }

    eng::GameObject* buttonObject = eng::GameObject::Create("Button");
    buttonObject->SetActive(false);  // authored first, created on activation, as a loaded object is
    auto* button = buttonObject->AddComponent<eng::Button>();
    auto* onClick = buttonObject->AddComponent<PlaySoundOnClick>();
    SetField(*onClick, "_clipName", std::string("Shot"));
    SetField(*onClick, "_loop", true);  // forced off at creation
    buttonObject->SetActive(true);
    button->Press();
    EXPECT_FLOAT_EQ(Level(), kShotLevel);
    EXPECT_EQ(sound_->MusicSourceCount(), 1) << "only the jukebox's music source exists";
}

}  // namespace
}  // namespace game
