/*
 * Keeps one pooled look under a level object and swaps it when its world or its owner changes.
 * OnCreate finds the owner and sets up three triggers: a published environment type and the
 * owner's initialization each run Unload and then Load, while the owner's return to the pool runs
 * Unload only. Load goes through FindPreset, a weighted draw and the pool, and leaves the result
 * in _currentVisual, the one record of what Unload has to give back.
 */
#include "game/world/visuals/VisualPresetLoader.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Ext.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/visuals/VisualVariant.h"

namespace game {
namespace {

void DestroyChildren(eng::Transform& transform) {
    // Runs from the last child down, so the remaining indices hold even if a child leaves the list
    // at once.
    for (int i = transform.ChildCount() - 1; i >= 0; --i)
        eng::Destroy(&transform.GetChild(i).GameObject());
}

std::string EnvName(EnvironmentTypes type) {
    return type == EnvironmentTypes::White_0 ? "White_0" : std::to_string(static_cast<int>(type));
}

}  // namespace

void VisualPresetLoader::Reflect(eng::Fields& f) {
    f("_presets", _presets);
    f("_levelObjectBase", _levelObjectBase);
}

EnvironmentTypes VisualPresetLoader::CurrentEnvironment() const {
    GameModel* model = GameModel::Instance();
    return model
               ? static_cast<EnvironmentTypes>(model->GetIntParam(GameParams::CurrentEnvironmentType).Value())
               : EnvironmentTypes::White_0;
}

void VisualPresetLoader::OnCreate() {
    _pool.Reset(Pool::Instance());
    _gameManager.Reset(GameManager::Instance());
    DestroyChildren(Transform());
    if (!_levelObjectBase) {
        _levelObjectBase.Reset(GameObject().GetComponentInParent<LevelObjectBase>(true));
        // Logged whenever the owner was not authored, even if the search above has just found one.
        eng::Log::Warning("Specify level Object owner for " + GameObject().Name());
    }
    if (GameModel* model = GameModel::Instance()) {
        model->GetIntParam(GameParams::CurrentEnvironmentType)
            .Subscribe([this](const int& type) {
                // Load overwrites _currentVisual, so a look still held there has to be returned
                // first or it would no longer be tracked.
                Unload();
                Load(static_cast<EnvironmentTypes>(type));
            })
            .AddTo(_compositeDisposable);
    }
    LevelObjectBase* owner = _levelObjectBase.Get();
    if (!owner) {
        eng::Log::Error("VisualPresetLoader without level object connected!!!");
        return;
    }
    owner->OnInitializedAsObservable()
        .Subscribe([this] {
            Unload();
            Load(CurrentEnvironment());
        })
        .AddTo(_compositeDisposable);
    owner->OnReturnToPoolAsObservable().Subscribe([this] { Unload(); }).AddTo(_compositeDisposable);
}

void VisualPresetLoader::OnDestroy() {
    _compositeDisposable.Clear();
}

void VisualPresetLoader::Unload() {
    VisualVariant* visual = _currentVisual.Get();
    // Cleared before the return, so CurrentVisual() gives null while the look goes back.
    _currentVisual.Reset();
    // A look that already went back by another way must not be returned a second time.
    if (visual && !visual->IsIdleInPool()) visual->ReturnToPool();
}

const VisualPresetLoader::PresetEntry* VisualPresetLoader::FindPreset(EnvironmentTypes envType) const {
    // The first match wins, so a second entry for the same type is not reached.
    for (const PresetEntry& entry : _presets) {
        if (entry._envType == envType) return &entry;
    }
    const LevelObjectBase* owner = _levelObjectBase.Get();
    const std::string ownerName = owner ? owner->GameObject().Name() : GameObject().Name();
    if (_presets.empty()) {
        eng::Log::Error("Can't load envPreset " + EnvName(envType) + " on " + ownerName);
        return nullptr;
    }
    eng::Log::Warning("Visual loading error!!! " + EnvName(envType) + " visual variant not present on " +
                      ownerName + ". Using " + EnvName(_presets.front()._envType) + " instead.");
    return &_presets.front();
}

void VisualPresetLoader::Load(EnvironmentTypes envType) {
    const PresetEntry* preset = FindPreset(envType);
    if (!preset) return;
    // Has to come before the new look is created, which is placed under this same transform and
    // would be destroyed with the rest.
    DestroyChildren(Transform());
    const Variant* variant = Ext::RandomElementByWeight(preset->_variants);
    Pool* pool = _pool.Get();
    // The old children are gone by now, so without a variant or a pool the owner is left with no
    // look.
    if (!variant || !pool) return;
    auto* visual = pool->CreateObject<VisualVariant>(variant->Template.Get(), &Transform());
    if (!visual) return;
    _currentVisual.Reset(visual);
    visual->Init(_levelObjectBase.Get());
}

}  // namespace game
