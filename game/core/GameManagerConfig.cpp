/*
 * Turns a progress number into the level to play, and applies setting presets to the persistent
 * model. A progress value is first mapped to a slot in the active level set, tutorials before
 * ordinary levels; the slot's asset is then read into chunk data, and if that fails another level
 * of the same set stands in. A chunk override, when set, bypasses this path. A few switches and
 * amounts are read from BeaconGameConfig instead of this object's own fields.
 */
#include "game/core/GameManagerConfig.h"

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/GameModel.h"
#include "game/world/ChunkDataReader.h"
#include "game/world/LevelObjectsConfig.h"

namespace game {

int GameManagerConfig::SettingPresetIdDefault() {
    return BeaconGameConfig::Current().game_settings_preset_id;
}
// The switches here are integers in the config: above zero means on, while zero and negative
// values mean off. They are read again at each call, so nothing is cached in this class.
bool GameManagerConfig::IsActionCameraEnabled() {
    return BeaconGameConfig::Current().camera_action_enabled > 0;
}
bool GameManagerConfig::IsBloodEnabled() {
    return BeaconGameConfig::Current().game_blood_enabled > 0;
}
bool GameManagerConfig::IsShopEnabled() {
    return BeaconGameConfig::Current().shop_enabled > 0;
}
int GameManagerConfig::ShopSoftForAdsCount() {
    return BeaconGameConfig::Current().shop_soft_for_ads_amount;
}

// An active index outside the list falls back to the first set: with two sets, both -1 and 5
// select set 0. The sign is tested before the cast, because a negative number would become a huge
// size_t. Callers have to handle nullptr, which is the answer when there are no sets.
const LevelSet* GameManagerConfig::GetCurrentLevelSet() const {
    if (_levelSets.empty()) return nullptr;
    const size_t index = _activeLevelSet >= 0 && static_cast<size_t>(_activeLevelSet) < _levelSets.size()
                             ? static_cast<size_t>(_activeLevelSet)
                             : 0;
    return _levelSets[index].Get();
}

// Finds the list and index for a progress value. With 3 tutorials and 10 levels, progress 2 is
// TutorialLevels[2], 3 is Levels[0], 12 is Levels[9], and 13 is the first to be drawn at random.
// The slot points into the level set itself instead of copying the list, and its list is null when
// progress is past the tutorials and there are no levels.
GameManagerConfig::LevelSlot GameManagerConfig::SlotByProgress(int curProgress) const {
    if (curProgress < 0) {
        eng::Log::Error("Current progress below zero!!! " + std::to_string(curProgress));
        curProgress = 0;
    }
    const LevelSet* set = GetCurrentLevelSet();
    const int tutorials = set ? static_cast<int>(set->TutorialLevels.size()) : 0;
    const int levels = set ? static_cast<int>(set->Levels.size()) : 0;
    // Without a set both counts are 0 and curProgress is at least 0 by now, so set is never
    // dereferenced while null.
    if (curProgress < tutorials) return {&set->TutorialLevels, static_cast<size_t>(curProgress)};
    if (levels == 0) {
        return eng::Recover<LevelSlot>(
            "GameManagerConfig", "the level set has no levels for progress " + std::to_string(curProgress),
            "no chunk document", {});
    }
    int a = curProgress - tutorials;
    if (a >= levels) {
        // Reseeding makes a progress value past the authored list always give the same level.
        eng::Random::InitState(static_cast<uint32_t>(curProgress));
        // The result is used directly as an index, so the upper bound has to be exclusive. The
        // pick also depends on the number of levels: adding one can change which level a late
        // progress value gives.
        a = eng::Random::Range(0, levels);
    }
    return {&set->Levels, static_cast<size_t>(a)};
}

// Gives the authored asset of the slot as it stands. Neither the chunk override nor the
// replacement of unreadable levels applies here, so the level actually played can differ.
const eng::TextAsset* GameManagerConfig::GetChunkAssetByProgress(int curProgress) const {
    const LevelSlot slot = SlotByProgress(curProgress);
    return slot.list ? (*slot.list)[slot.index].Get() : nullptr;
}

std::optional<ChunkData> GameManagerConfig::GetChunkConfigByProgress(int curProgress) const {
    // The override wins for every progress value, and its result is returned even when it is
    // empty; no other level is tried.
    if (!_chunkOverride.empty()) return ChunkDataReader::FromFile(_chunkOverride);
    const LevelSlot slot = SlotByProgress(curProgress);
    if (!slot.list) return std::nullopt;
    if (std::optional<ChunkData> data = ExtractChunkData((*slot.list)[slot.index].Get())) return data;
    return ReadableLevelInPlaceOf(curProgress, slot);
}

// A level file that is missing or does not read costs the player that level, not the game: an
// empty playfield has no finish, and nobody could leave it.
std::optional<ChunkData> GameManagerConfig::ReadableLevelInPlaceOf(int curProgress,
                                                                   LevelSlot unreadable) const {
    // The set cannot be null here, since the unreadable slot came out of it.
    const std::vector<eng::AssetRef<eng::TextAsset>>& levels = GetCurrentLevelSet()->Levels;
    // Compares addresses, not contents: this tells whether the failed slot lies in Levels or in
    // the tutorials.
    const bool inLevels = unreadable.list == &levels;
    // The search starts just after the failed level and wraps round. If Levels[3] of 5 fails, the
    // order is 4, 0, 1, 2, and the last step, back at 3, is skipped. A failed tutorial starts the
    // search at Levels[0].
    const size_t first = inLevels ? unreadable.index + 1 : 0;
    for (size_t step = 0; step < levels.size(); ++step) {
        const size_t index = (first + step) % levels.size();
        if (inLevels && index == unreadable.index) continue;
        std::optional<ChunkData> data = ExtractChunkData(levels[index].Get());
        if (!data) continue;
        eng::Warn("GameManagerConfig",
                  "the level for progress " + std::to_string(curProgress) + " is missing or does not read",
                  "playing Levels[" + std::to_string(index) + "] (" + data->Name + ") in its place");
        return data;
    }
    return std::nullopt;
}

std::optional<ChunkData> GameManagerConfig::ExtractChunkData(const eng::TextAsset* asset) {
    return ChunkDataReader::FromAsset(asset);
}

// Counts authored slots, readable or not. It is also the first progress value whose level is drawn
// at random, provided the set has ordinary levels.
int GameManagerConfig::GetTotalUniqLevelsCount() const {
    const LevelSet* set = GetCurrentLevelSet();
    return set ? static_cast<int>(set->TutorialLevels.size() + set->Levels.size()) : 0;
}

void GameManagerConfig::SetSettingPresetId(int targetSettingsId) {
    // Rejected before anything changes, because the id is used below as an index into the presets.
    if (targetSettingsId < 0 || targetSettingsId >= GetSettingsCount()) {
        eng::Fail("GameManagerConfig",
                  "no setting preset " + std::to_string(targetSettingsId) + " (there are " +
                      std::to_string(GetSettingsCount()) + ")",
                  "the preset stays as it is");
        return;
    }
    // The id changes before the model parameters do, so code that reacts to it at once can still
    // read the old preset's types from the model. Without a model only the id changes.
    CurrentSettingPresetId.SetValue(targetSettingsId);
    const SettingPreset& preset = _settingPresets[targetSettingsId];
    if (GameModel* model = GameModel::Instance()) {
        model->SetIntParam(GameParams::CurrentEnvironmentType, preset.EnvironmentType);
        model->SetIntParam(GameParams::CurrentPlayerSkinType, preset.PlayerSkinType);
        model->SetIntParam(GameParams::CurrentPlayerWeaponType, preset.PlayerWeaponType);
        model->SetIntParam(GameParams::CurrentEnemiesSkinType, preset.EnemiesSkinType);
    }
}

// Ties each field to the name it is known by outside the class. Most names equal the member, but
// "RagdollDepthSettings" and "LevelObjectsConfig" differ from theirs, so renaming a member must
// not change its string. The chunk override and the current preset id are not listed.
void GameManagerConfig::Reflect(eng::Fields& f) {
    f("RunAndFireEnabled", RunAndFireEnabled);
    f("FinalKillEventEnabled", FinalKillEventEnabled);
    f("SlowMotionEnabled", SlowMotionEnabled);
    f("TargetLockEnabled", TargetLockEnabled);
    f("RollBackStagesOnFail", RollBackStagesOnFail);
    f("AutoRestartOnFail", AutoRestartOnFail);
    f("PlayerTemplate", PlayerTemplate);
    f("DropshipTemplate", DropshipTemplate);
    f("StartPointTemplate", StartPointTemplate);
    f("_settingPresets", _settingPresets);
    f("RagdollDepthSettings", RagdollDepthSettingsList);
    f("LevelObjectsConfig", _levelObjectsConfig);
    f("FadeColor", FadeColor);
    f("StageStartTimeScaleCurve", StageStartTimeScaleCurve);
    f("LevelEndDuration", LevelEndDuration);
    f("StageStartDuration", StageStartDuration);
    f("StageCompleteDuration", StageCompleteDuration);
    f("ResultScreenFailAutoDuration", ResultScreenFailAutoDuration);
    f("GameTimeAutoScaleCurve", GameTimeAutoScaleCurve);
    f("GameTimeScaleMaxAffectorDistance", GameTimeScaleMaxAffectorDistance);
    f("GameTimeScaleDefault", GameTimeScaleDefault);
    f("GameTimeScaleMin", GameTimeScaleMin);
    f("GameTimeScaleMax", GameTimeScaleMax);
    f("GameTimeScaleRestoringTime", GameTimeScaleRestoringTime);
    f("GameTimeScaleUpCurve", GameTimeScaleUpCurve);
    f("GameTimeScaleUpAccel", GameTimeScaleUpAccel);
    f("GameTimeScaleDownCurve", GameTimeScaleDownCurve);
    f("GameTimeScaleDownAccel", GameTimeScaleDownAccel);
    f("_activeLevelSet", _activeLevelSet);
    f("_levelSets", _levelSets);
    f("DropShipSpawnOffset", DropShipSpawnOffset);
}

}  // namespace game
