// How each kind of actor's health bar is shown (configuration asset).
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/actors/healthbar/HealthBarTypes.h"

namespace game {

struct HealthBarConfig {
    HealthBarTypes BarType = HealthBarTypes::Enemy;
    HealthBarDisplayTypes DisplayType = HealthBarDisplayTypes::Hide;

    void Reflect(eng::Fields& f) {
        f("BarType", BarType);
        f("DisplayType", DisplayType);
    }
};

struct HealthBarControllerConfig {
    std::vector<HealthBarConfig> _healthBarConfigs;

    const std::vector<HealthBarConfig>& HealthBarConfigs() const { return _healthBarConfigs; }
    /// The display type of the first entry of that bar type; Hide when there is none.
    HealthBarDisplayTypes GetHealthBarDisplayType(HealthBarTypes healthBarType) const {
        for (const HealthBarConfig& c : _healthBarConfigs) {
            if (c.BarType == healthBarType) return c.DisplayType;
        }
        return HealthBarDisplayTypes::Hide;
    }
    void Reflect(eng::Fields& f) { f("_healthBarConfigs", _healthBarConfigs); }
};

}  // namespace game
