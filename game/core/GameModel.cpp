/*
 * Keeps parameters and unlock flags in observable cells and ties them to stored settings. Init
 * loads each listed parameter into its cell and then subscribes a writer, so a later set through
 * the cell is also stored. Cells are created on first access, and a parameter that Init does not
 * list lives in memory only. Unlock flags follow the same pattern but are bound when their key is
 * first asked for. The writers are held in one subscription group, which ends with the component.
 */
#include "game/core/GameModel.h"

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "game/core/Ext.h"

namespace game {
namespace {

// Returns the cell of param, creating it with T{} (0, false or an empty string) on first access.
// The lookup inserts an empty pointer for a new key, which the next line fills. Cells are held by
// pointer, so a returned reference stays valid as the map grows.
template <class T, class Map>
eng::ObservableValue<T>& CellIn(Map& map, GameParams param) {
    auto& cell = map[param];
    if (!cell) cell = std::make_unique<eng::ObservableValue<T>>(T{});
    return *cell;
}

}  // namespace

// Ends the writers before the base class tears down, so a cell changed after this point is no
// longer stored.
void GameModel::OnDestroy() {
    _bindings.Clear();
    Singleton<GameModel>::OnDestroy();
}

eng::ObservableValue<int>& GameModel::IntCell(GameParams param) {
    return CellIn<int>(_intParams, param);
}
eng::ObservableValue<bool>& GameModel::BoolCell(GameParams param) {
    return CellIn<bool>(_boolParams, param);
}
eng::ObservableValue<std::string>& GameModel::StringCell(GameParams param) {
    return CellIn<std::string>(_stringParams, param);
}

// The stored value is loaded before the writer is subscribed. In the opposite order the writer's
// first delivery would put the cell's initial 0 over the saved value. The key is captured by value
// because the writer outlives this call.
void GameModel::InitIntParam(GameParams param, int defaultValue) {
    const std::string key = GetParamName(param);
    auto& cell = IntCell(param);
    cell.SetValue(eng::Prefs::Current().GetInt(key, defaultValue));
    // The first delivery writes the loaded (or default) value back at once.
    cell.Subscribe([key](const int& v) { eng::Prefs::Current().SetInt(key, v); }).AddTo(_bindings);
}

void GameModel::InitBoolParam(GameParams param, bool defaultValue) {
    const std::string key = GetParamName(param);
    auto& cell = BoolCell(param);
    // Flags are stored as 1 or 0, and any number above 0 reads as true.
    cell.SetValue(eng::Prefs::Current().GetInt(key, defaultValue ? 1 : 0) > 0);
    cell.Subscribe([key](const bool& v) { eng::Prefs::Current().SetInt(key, v ? 1 : 0); }).AddTo(_bindings);
}

void GameModel::InitStringParam(GameParams param, const std::string& defaultValue) {
    const std::string key = GetParamName(param);
    auto& cell = StringCell(param);
    cell.SetValue(eng::Prefs::Current().GetString(key, defaultValue));
    cell.Subscribe([key](const std::string& v) { eng::Prefs::Current().SetString(key, v); }).AddTo(_bindings);
}

// The flag at the end makes later calls return at once; a second pass would subscribe a second
// writer to each cell.
void GameModel::Init() {
    if (_isInitialized) return;
    using P = GameParams;
    for (P p : {P::SoftCount, P::SoftSessionCount, P::WinCount, P::LoseCount})
        InitIntParam(p, 0);
    for (P p : {P::VibrationDisabled, P::SoundDisabled, P::NoAdsEnabled, P::ActionCameraEnabled, P::LowFps}) {
        InitBoolParam(p, false);
    }
    for (P p :
         {P::TotalPlayTimeSeconds, P::TotalGamesPlayed, P::CurrentWorldNum, P::CurrentLevelNum,
          P::CurrentStageNum, P::MaxStageNum, P::FallBackStageNum, P::ChunksCompletedAll,
          P::LevelsCompletedAll, P::HighScore, P::CurrentRandomLevelIndex, P::CurrentEnvironmentType,
          P::CurrentPlayerSkinType, P::CurrentPlayerWeaponType, P::CurrentEnemiesSkinType, P::GameProgress}) {
        InitIntParam(p, 0);
    }
    InitStringParam(P::CurrentMainCharacter, "");
    InitBoolParam(P::BloodEnabled, true);
    for (P p : {P::AbilityEnabled, P::RunAndFireEnabled, P::RunAndFireMeleeEnabled, P::CameraShakeEnabled,
                P::PlayerImmortalityEnabled}) {
        InitBoolParam(p, false);
    }
    InitBoolParam(P::HealthbarsEnabled, true);
    InitBoolParam(P::SlowMotionEnabled, true);
    for (P p : {P::GroundVisualPresetId, P::DecorVisualPresetId, P::GrassVisualPresetId,
                P::WoodVisualPresetId, P::FxVisualPresetId, P::BloodFxVisualPresetId}) {
        InitIntParam(p, 0);
    }
    InitIntParam(P::GameCameraFov, 50);
    InitIntParam(P::SpawnRuleId, 0);
    InitIntParam(P::PlayerHedgearId, 0);
    // The same number as kCameraNeverSeated, the value ResetSeatCamera stores.
    InitIntParam(P::GameCameraType, 2);
    InitBoolParam(P::TutorialEnabled, false);
    InitIntParam(P::EnemySpawnMult, 0);
    InitIntParam(P::KeysCount, 0);
    InitStringParam(P::CurrentWeapon, "");
    // Also the value a fresh install starts with, so MigrateVersion treats it like a save from
    // 1.0.0.
    InitStringParam(P::CurrentVersion, "1.0.0");
    // Must follow the bindings: it reads the loaded CurrentVersion and LevelsCompletedAll, and its
    // changes are stored only because their writers are already subscribed.
    MigrateVersion();
    _isInitialized = true;
}

void GameModel::MigrateVersion() {
    const std::string& version = eng::Application::Version();
    auto& stored = StringCell(GameParams::CurrentVersion);
    if (stored.Value() == version) return;
    if (stored.Value() == "1.0.0") {
        auto& completed = IntCell(GameParams::LevelsCompletedAll);
        // Multiplies the count by four: 3 completed levels become 12, while the 0 of a fresh
        // install stays 0.
        completed.SetValue(completed.Value() << 2);
    }
    // Storing the new version last is what keeps the multiplication from running again at the next
    // start.
    stored.SetValue(version);
}

// One cell per key, so all callers share the same flag; defaultValue counts only when the key has
// neither a cell nor a stored value.
eng::ObservableValue<bool>& GameModel::InitUnlock(const std::string& unlockKey, bool defaultValue) {
    auto it = _unlocks.find(unlockKey);
    if (it != _unlocks.end()) return *it->second;
    const int stored = eng::Prefs::Current().GetInt(unlockKey, defaultValue ? 1 : 0);
    auto cell = std::make_unique<eng::ObservableValue<bool>>(stored > 0);
    cell->Subscribe([unlockKey](const bool& v) { eng::Prefs::Current().SetInt(unlockKey, v ? 1 : 0); })
        .AddTo(_bindings);
    return *_unlocks.emplace(unlockKey, std::move(cell)).first->second;
}

// Asking is enough to bind the key: an unknown one gets a cell that reads false.
const eng::ReadOnlyObservableValue<bool>& GameModel::GetUnlock(const std::string& keyName) {
    return InitUnlock(keyName, false);
}

void GameModel::SetUnlock(const std::string& keyName, bool isUnlocked) {
    // The cell is bound first and then set, so a stored 0 cannot swallow the new value.
    InitUnlock(keyName, false).SetValue(isUnlocked);
}

std::string GameModel::LootDropKey(int world, int level, int stage, int id) {
    // Joined with "_" so that (1, 11, ...) and (11, 1, ...) stay apart.
    return std::string(lootKeyPrefix) + std::to_string(world) + "_" + std::to_string(level) + "_" +
           std::to_string(stage) + "_" + std::to_string(id);
}

// Goes past the cells: Init does not bind GameParams::RateUsShowed, so the cell of that name does
// not follow this value.
bool GameModel::IsRateUsShowed() const {
    return eng::Prefs::Current().GetInt("RateUsShowed", 0) > 0;
}
void GameModel::SetRateUsShowed(bool showed) {
    eng::Prefs::Current().SetInt("RateUsShowed", showed ? 1 : 0);
}

// With the list "1,0,2", stages 0 and 2 are enabled, stage 1 is not, and stage 3 is past the end
// and gives false.
bool GameModel::IsStageEnabledInList(std::string_view stagesList, int stageNum) {
    const std::vector<int> entries = Ext::SplitIntString(stagesList);
    if (stageNum < 0 || stageNum >= static_cast<int>(entries.size())) return false;
    return entries[stageNum] > 0;
}

}  // namespace game
