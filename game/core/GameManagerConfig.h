// The configuration of a game run: which level comes at which progress, the
// templates of the player, drop ship and start marker, the durations of the
// session's state machine, the tuning of the game time scale and the setting
// presets. A few switches defer to the remote configuration.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "game/core/LevelProgression.h"
#include "game/world/ChunkData.h"

namespace game {

class LevelObjectsConfig;

struct GameManagerConfig {
    bool RunAndFireEnabled = false;
    bool FinalKillEventEnabled = false;
    bool SlowMotionEnabled = false;
    bool TargetLockEnabled = false;
    bool RollBackStagesOnFail = false;
    bool AutoRestartOnFail = true;
    eng::AssetRef<eng::GameObject> PlayerTemplate;
    eng::AssetRef<eng::GameObject> DropshipTemplate;
    eng::AssetRef<eng::GameObject> StartPointTemplate;
    std::vector<SettingPreset> _settingPresets;
    std::vector<RagdollDepthSettings> RagdollDepthSettingsList;
    eng::AssetRef<LevelObjectsConfig> _levelObjectsConfig;  ///< The catalogue chunk documents name.
    eng::Color FadeColor = eng::Color::White();
    eng::Curve StageStartTimeScaleCurve{{{0, 1, 0, 0}, {1, 0, 0, 0}}};
    float LevelEndDuration = 1;              ///< Seconds (scaled) from LevelEnd to LevelResult.
    float StageStartDuration = 1;            ///< Seconds (unscaled) of the stage-start curve.
    float StageCompleteDuration = 0.5f;      ///< Seconds (scaled) from StageComplete to LevelEnd.
    float ResultScreenFailAutoDuration = 1;  ///< Seconds (scaled) before a lost level continues by itself.
    eng::Curve GameTimeAutoScaleCurve{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    float GameTimeScaleMaxAffectorDistance = 7;
    float GameTimeScaleDefault = 0.3f;
    float GameTimeScaleMin = 0.3f;
    float GameTimeScaleMax = 2;
    float GameTimeScaleRestoringTime = 1;
    eng::Curve GameTimeScaleUpCurve = eng::Curve::Linear(0, 0, 1, 1);
    float GameTimeScaleUpAccel = 4;
    eng::Curve GameTimeScaleDownCurve = eng::Curve::Linear(0, 0, 1, 1);
    float GameTimeScaleDownAccel = -4;
    int _activeLevelSet = 0;
    std::vector<eng::AssetRef<LevelSet>> _levelSets;
    eng::Vector3 DropShipSpawnOffset = eng::Vector3::Zero();

    eng::ObservableValue<int> CurrentSettingPresetId{0};
    std::string _chunkOverride;  ///< Not authored: set by the level tools of the app.

    /// Where a progress value lands in the current set: a list (tutorial levels or levels) and
    /// an index in it; no list when the set has no levels.
    struct LevelSlot {
        const std::vector<eng::AssetRef<eng::TextAsset>>* list = nullptr;
        size_t index = 0;
    };
    LevelSlot SlotByProgress(int curProgress) const;
    std::optional<ChunkData> ReadableLevelInPlaceOf(int curProgress, LevelSlot unreadable) const;

    // Switches of the remote configuration.
    static int SettingPresetIdDefault();
    static bool IsActionCameraEnabled();
    static bool IsBloodEnabled();
    static bool IsShopEnabled();
    static int ShopSoftForAdsCount();

    /// The set at _activeLevelSet, or the first when the index is past the list; nullptr without sets.
    const LevelSet* GetCurrentLevelSet() const;
    /// The level document for a progress value: tutorial levels, then levels,
    /// then a level drawn by a generator seeded with the progress. nullptr when
    /// the set has no levels.
    const eng::TextAsset* GetChunkAssetByProgress(int curProgress) const;
    int GetTotalUniqLevelsCount() const;
    /// The level document for a progress value, read (Name set). When it is missing or broken
    /// (logged against its file) the next level of the set that reads is played in its place;
    /// nullopt when none reads. With a chunk override every progress gives that document.
    std::optional<ChunkData> GetChunkConfigByProgress(int curProgress) const;
    /// A document asset read as the game reads levels; nullopt for a missing or broken one.
    static std::optional<ChunkData> ExtractChunkData(const eng::TextAsset* asset);
    /// The level objects catalogue, or nullptr when the config names none.
    LevelObjectsConfig* GetLevelObjectsConfig() const { return _levelObjectsConfig.Get(); }

    /// Plays the document in file (outside the asset folder: a level being made) at every
    /// progress instead of the level set's; an empty path ends the override.
    void SetChunkOverride(std::string file) { _chunkOverride = std::move(file); }
    const std::string& ChunkOverride() const { return _chunkOverride; }

    /// Applies a preset's environment and skins to the stored parameters; an
    /// id outside the list is logged and changes nothing.
    void SetSettingPresetId(int targetSettingsId);
    int GetSettingsCount() const { return static_cast<int>(_settingPresets.size()); }
    int SettingsCount() const { return GetSettingsCount() - 1; }

    void Reflect(eng::Fields& f);
};

struct GameLogsConfig {
    bool GameStatesLogEnabled = false;
    bool AnalyticsLogEnabled = false;

    void Reflect(eng::Fields& f) {
        f("GameStatesLogEnabled", GameStatesLogEnabled);
        f("AnalyticsLogEnabled", AnalyticsLogEnabled);
    }
};

}  // namespace game
