// The single store of everything that outlives a run: currency, progress
// counters, settings toggles, feature switches, the equipped weapon and the
// unlock flags. Each value is an observable cell; the persisted ones are bound
// to stored settings at creation and every change is written the moment it
// happens. Runs before every other component, so readers find it loaded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameParams.h"
#include "game/core/Singleton.h"

namespace game {

class GameModel : public Singleton<GameModel> {
public:
    /// Seconds of the physics step at time scale 1.
    static constexpr float DefaultFixedTimeStamp = 0.02f;
    static constexpr std::string_view lootKeyPrefix = "LootDropCollected_";
    static constexpr std::string_view weaponKeyPrefix = "WeaponUnlocked_";

    int ExecutionOrder() const override { return -1000; }
    void OnCreate() override { Init(); }
    void OnDestroy() override;

    /// Binds every persisted parameter to stored settings and migrates the version; idempotent.
    void Init();
    bool IsInitialized() const { return _isInitialized; }

    const eng::ReadOnlyObservableValue<int>& GetIntParam(GameParams param) { return IntCell(param); }
    const eng::ReadOnlyObservableValue<bool>& GetBoolParam(GameParams param) { return BoolCell(param); }
    const eng::ReadOnlyObservableValue<std::string>& GetStringParam(GameParams param) {
        return StringCell(param);
    }
    void SetIntParam(GameParams param, int value) { IntCell(param).SetValue(value); }
    void SetBoolParam(GameParams param, bool value) { BoolCell(param).SetValue(value); }
    void SetStringParam(GameParams param, const std::string& value) { StringCell(param).SetValue(value); }
    std::string GetParamName(GameParams param) const { return std::string(GameParamName(param)); }

    const eng::ReadOnlyObservableValue<bool>& GetUnlock(const std::string& keyName);
    void SetUnlock(const std::string& keyName, bool isUnlocked);
    bool IsWeaponUnlocked(const std::string& weaponName) { return GetUnlock(WeaponKey(weaponName)).Value(); }
    void UnlockWeapon(const std::string& weaponName) { SetUnlock(WeaponKey(weaponName), true); }
    bool IsLootDropCollected(int world, int level, int stage, int id) {
        return GetUnlock(LootDropKey(world, level, stage, id)).Value();
    }
    void SetLootDropCollected(int world, int level, int stage, int id) {
        SetUnlock(LootDropKey(world, level, stage, id), true);
    }
    static std::string WeaponKey(const std::string& weaponName) {
        return std::string(weaponKeyPrefix) + weaponName;
    }
    /// Prefix, then world, level, stage and id in plain decimal joined by "_".
    static std::string LootDropKey(int world, int level, int stage, int id);

    /// Read and written straight through stored settings under "RateUsShowed".
    bool IsRateUsShowed() const;
    void SetRateUsShowed(bool showed);

    /// Whether the comma-separated per-stage switch list enables stage stageNum
    /// (0-based); false past its end, for a negative stage, and for an entry
    /// that does not parse.
    static bool IsStageEnabledInList(std::string_view stagesList, int stageNum);

private:
    eng::ObservableValue<int>& IntCell(GameParams param);
    eng::ObservableValue<bool>& BoolCell(GameParams param);
    eng::ObservableValue<std::string>& StringCell(GameParams param);
    void InitIntParam(GameParams param, int defaultValue);
    void InitBoolParam(GameParams param, bool defaultValue);
    void InitStringParam(GameParams param, const std::string& defaultValue);
    eng::ObservableValue<bool>& InitUnlock(const std::string& unlockKey, bool defaultValue);
    void MigrateVersion();

    eng::SubscriptionGroup _bindings;
    std::map<GameParams, std::unique_ptr<eng::ObservableValue<int>>> _intParams;
    std::map<GameParams, std::unique_ptr<eng::ObservableValue<bool>>> _boolParams;
    std::map<GameParams, std::unique_ptr<eng::ObservableValue<std::string>>> _stringParams;
    std::map<std::string, std::unique_ptr<eng::ObservableValue<bool>>, std::less<>> _unlocks;
    bool _isInitialized = false;
};

}  // namespace game
