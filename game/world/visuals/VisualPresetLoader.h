// Picks a level object's look: the preset of the current environment type
// (the first preset, with a warning, when that type has none), one of its
// variants by weight, rented from the pool under the loader and bound to the
// owner. Each assignment of the owner to a chunk draws a fresh variant; the
// owner's return to its pool returns the look.
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/IWeighedElement.h"
#include "game/world/visuals/EnvironmentTypes.h"

namespace game {

class GameManager;
class LevelObjectBase;
class Pool;
class VisualVariant;

class VisualPresetLoader : public eng::Component {
public:
    struct Variant : IWeighedElement {
        eng::AssetRef<eng::GameObject> Template;  ///< A template whose root is a VisualVariant.
        int _weight = 1;                          ///< [Limit: >= 0]
        int GetWeight() const override { return _weight; }
        void Reflect(eng::Fields& f) {
            f("Template", Template);
            f("_weight", _weight);
        }
    };
    struct PresetEntry {
        EnvironmentTypes _envType = EnvironmentTypes::White_0;
        std::vector<Variant> _variants;
        EnvironmentTypes EnvType() const { return _envType; }
        const std::vector<Variant>& Variants() const { return _variants; }
        void Reflect(eng::Fields& f) {
            f("_envType", _envType);
            f("_variants", _variants);
        }
    };

    const std::vector<PresetEntry>& Presets() const { return _presets; }
    VisualVariant* CurrentVisual() const { return _currentVisual.Get(); }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void Load(EnvironmentTypes envType);
    void Unload();
    const PresetEntry* FindPreset(EnvironmentTypes envType) const;
    EnvironmentTypes CurrentEnvironment() const;

    std::vector<PresetEntry> _presets;
    eng::Ref<LevelObjectBase> _levelObjectBase;
    eng::Ref<VisualVariant> _currentVisual;
    eng::SubscriptionGroup _compositeDisposable;
    eng::Ref<Pool> _pool;
    eng::Ref<GameManager> _gameManager;
};

}  // namespace game
