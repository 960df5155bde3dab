// The persisted parameters of the game. The stored-settings key of each is
// exactly its member name; 23 and 42 do not exist.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class GameParams : int32_t {
    SoftCount = 0,
    TotalGamesPlayed = 1,
    TotalPlayTimeSeconds = 2,
    VibrationDisabled = 3,
    SoundDisabled = 4,
    RateUsShowed = 5,
    WinCount = 6,
    LoseCount = 7,
    CurrentLevelNum = 8,
    CurrentStageNum = 9,
    CurrentRandomLevelIndex = 10,
    CurrentMainCharacter = 11,
    CharacterUnlock = 12,
    NoAdsEnabled = 13,
    LowFps = 14,
    HighScore = 15,
    GameProgress = 16,
    MaxStageNum = 17,
    FallBackStageNum = 18,
    CurrentWorldNum = 19,
    LevelsCompletedAll = 20,
    BloodEnabled = 21,
    AbilityEnabled = 22,
    GroundVisualPresetId = 24,
    DecorVisualPresetId = 25,
    PlayerHedgearId = 26,
    PlayerArmorId = 27,
    PlayerBackPackId = 28,
    EnemySpawnMult = 29,
    RunAndFireEnabled = 30,
    SpawnRuleId = 31,
    GrassVisualPresetId = 32,
    WoodVisualPresetId = 33,
    FxVisualPresetId = 34,
    CameraShakeEnabled = 35,
    GameCameraFov = 36,
    PlayerImmortalityEnabled = 37,
    HealthbarsEnabled = 38,
    CurrentVersion = 39,
    TutorialEnabled = 40,
    BloodFxVisualPresetId = 41,
    KeysCount = 43,
    LowQuality = 44,
    SoftSessionCount = 45,
    CurrentWeapon = 46,
    GameCameraType = 47,
    CurrentEnvironmentType = 48,
    CurrentPlayerSkinType = 49,
    CurrentPlayerWeaponType = 50,
    CurrentEnemiesSkinType = 51,
    RunAndFireMeleeEnabled = 52,
    SlowMotionEnabled = 53,
    ChunksCompletedAll = 54,
    ActionCameraEnabled = 55,
};

/// The member name ("SoftCount"), the stored-settings key; "" for a value that is not a member.
std::string_view GameParamName(GameParams param);

}  // namespace game
