// The settings of the flying-currency effect for one currency: the icon and how a pickup bursts
// into icons that fly to the counter.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "game/core/GameStates.h"
#include "game/core/LevelProgression.h"

namespace game {

struct RewardCollectParams {
    PiecesCountSettings piecesCountSettings;
    /// Radius of the burst around the pickup. [Limit: >= 0] [Units: canvas pixels]
    float FuzzRadius = 80;
    /// Burst time. [Limit: >= 0] [Units: s, scaled]
    float FuzzDuration = 0.25f;
    eng::Ease FuzzEase = eng::Ease::OutQuad;
    /// Longest random wait between the burst and the flight. [Limit: >= 0] [Units: s, scaled]
    float MaxDelayBeforeFly = 0.2f;
    /// Flight to the counter. [Limit: >= 0] [Units: s, scaled]
    float FlyDuration = 0.6f;
    eng::Ease FlyEase = eng::Ease::InQuad;

    void Reflect(eng::Fields& f) {
        f("piecesCountSettings", piecesCountSettings);
        f("FuzzRadius", FuzzRadius);
        f("FuzzDuration", FuzzDuration);
        f("FuzzEase", FuzzEase);
        f("MaxDelayBeforeFly", MaxDelayBeforeFly);
        f("FlyDuration", FlyDuration);
        f("FlyEase", FlyEase);
    }
};

struct CurrencySettings {
    game::CurrencyType CurrencyType = game::CurrencyType::Soft;
    eng::AssetRef<eng::GameObject> CurrencyMovingPointTemplate;  ///< The flying icon.
    RewardCollectParams CollectParams;

    void Reflect(eng::Fields& f) {
        f("CurrencyType", CurrencyType);
        f("CurrencyMovingPointTemplate", CurrencyMovingPointTemplate);
        f("CollectParams", CollectParams);
    }
};

}  // namespace game
