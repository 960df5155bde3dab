// The currency icons that burst out where currency was picked up and fly to the wallet counter of
// the HUD. As each icon lands it moves up to its share of soft currency from the session pool into
// the wallet; a settle timer books whatever is left of the whole amount later. When the caller has
// already booked the pickup (GameManager::CollectCurrency does) the icons are only a picture.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/shop/CurrencySettings.h"

namespace eng {
class RectTransform;
}

namespace game {

class CurrencyCounter;

class MovingPointsController final : public eng::Component {
public:
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    /// The entry of GameManager::CollectCurrency: viewportPos is the pickup seen by the main camera
    /// (0..1 on both axes), mapped onto the icons' parent rectangle.
    void CreateMovingPointsViewportPos(int amount, eng::Vector2 viewportPos, CurrencyType currencyType);
    /// Starts the effect at worldPos (canvas space) with the current currency's settings.
    void CreateMovingPoints(int amount, const eng::Vector3& worldPos);
    /// Starts the effect at the source rectangle (for scene wiring, e.g. a result-screen button).
    void CreateMovingPointsOnResult(int amount);

    /// Each icon's share of amount over pieces icons: amount / pieces rounded up; 0 without icons.
    static int PointShare(int amount, int pieces);
    /// Where icons fly: the first shown counter of currency, else the first shown counter, else
    /// nothing (the fallback rectangle). Shown: enabled and visible.
    static CurrencyCounter* FindTargetCounter(const std::vector<CurrencyCounter*>& counters,
                                              CurrencyType currency);

    /// Icons in flight.
    size_t MovingPointsCount() const { return _movingPointsTransforms.size(); }
    bool HasPendingSettle() const { return !_moveDisposable.IsDisposed(); }
    /// Where the icons of the last burst were sent.
    const eng::Vector3& LastDestination() const { return _lastDestination; }

private:
    void SpawnMovingPoint(int pointSoft, const eng::Vector3& worldPos, const eng::Vector3& destination);
    void Land(int pointSoft);
    void Forget(const eng::GameObject* icon);
    eng::Vector3 Destination(CurrencyType currency) const;

    std::vector<CurrencySettings> _currencySettings;
    eng::Ref<eng::RectTransform> _movingPointsSourceRect;
    eng::Ref<eng::RectTransform> _movingPointsTargetRect;
    eng::Ref<eng::RectTransform> _coinMovingPointParent;
    /// Shortest time between two landing haptics (none is configured to play). [Units: s]
    float _hapticMinInterval = 0.1f;
    /// Delay after which the whole amount is settled. [Limit: >= 0] [Units: s, scaled]
    float _totalDuration = 2;

    std::optional<size_t> _currentCurrencySettings;  ///< Index into _currencySettings.
    eng::Subscription _moveDisposable;
    std::vector<eng::Ref<eng::GameObject>> _movingPointsTransforms;
    eng::Vector3 _lastDestination;
    double _lastHapticTime = 0;
};

}  // namespace game
