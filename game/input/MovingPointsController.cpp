/*
 * Plays the flight of currency icons from a pickup to a wallet counter and moves session currency
 * into the wallet as they land. A viewport pickup is mapped to canvas space and picks the
 * currency's settings; CreateMovingPoints then starts the settle timer, splits the amount into
 * shares and spawns one icon per share. Each icon bursts outwards, waits, flies and lands on its
 * own. The list of icons holds those still in flight, and OnDestroy removes them.
 */
#include "game/input/MovingPointsController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/rx/Scheduler.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/ui/CurrencyCounter.h"

namespace game {

void MovingPointsController::Reflect(eng::Fields& f) {
    f("_currencySettings", _currencySettings);
    f("_movingPointsSourceRect", _movingPointsSourceRect);
    f("_movingPointsTargetRect", _movingPointsTargetRect);
    f("_coinMovingPointParent", _coinMovingPointParent);
    f("_hapticMinInterval", _hapticMinInterval);
    f("_totalDuration", _totalDuration);
}

void MovingPointsController::OnDestroy() {
    _moveDisposable.Dispose();
    // Icons may hang under _coinMovingPointParent instead of this object, so they are destroyed
    // one by one here.
    for (const eng::Ref<eng::GameObject>& icon : _movingPointsTransforms)
        if (eng::GameObject* object = icon.Get()) eng::Destroy(object);
    _movingPointsTransforms.clear();
}

int MovingPointsController::PointShare(int amount, int pieces) {
    if (pieces <= 0) return 0;
    // Dividing as doubles keeps the fraction for the rounding: 10 over 4 icons is 2.5, so each
    // share is 3. The shares then add up to 12, and Land cuts the excess by never taking more than
    // the pool holds.
    return static_cast<int>(std::ceil(static_cast<double>(amount) / static_cast<double>(pieces)));
}

CurrencyCounter* MovingPointsController::FindTargetCounter(const std::vector<CurrencyCounter*>& counters,
                                                           CurrencyType currency) {
    CurrencyCounter* anyShown = nullptr;
    for (CurrencyCounter* counter : counters) {
        // A counter on a hidden screen still reports its old spot; icons flying there vanish
        // into nothing.
        if (!counter || !counter->IsEnabled() || !counter->IsVisible()) continue;
        if (counter->Currency() == currency) return counter;
        if (!anyShown) anyShown = counter;
    }
    return anyShown;
}

void MovingPointsController::CreateMovingPointsViewportPos(int amount, eng::Vector2 viewportPos,
                                                           CurrencyType currencyType) {
    eng::Vector3 worldPos;
    if (eng::RectTransform* parent = _coinMovingPointParent.Get()) {
        const auto corners = parent->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
        // Corners 1 and 2 span the width, 0 and 1 the height. With x running from 100 to 500, a
        // viewport x of 0.25 lands at 200. Unclamped, a pickup just outside the view maps just
        // outside the rectangle instead of sticking to its edge.
        worldPos.x = eng::Mathf::LerpUnclamped(corners[1].x, corners[2].x, viewportPos.x);
        worldPos.y = eng::Mathf::LerpUnclamped(corners[0].y, corners[1].y, viewportPos.y);
    }
    // A currency without settings gets no icons rather than another currency's.
    _currentCurrencySettings.reset();
    for (size_t i = 0; i < _currencySettings.size(); ++i) {
        if (_currencySettings[i].CurrencyType == currencyType) {
            _currentCurrencySettings = i;
            break;
        }
    }
    // Called even when no settings matched, because the settle timer has to start for the amount
    // either way.
    CreateMovingPoints(amount, worldPos);
}

// Uses the settings picked by the last CreateMovingPointsViewportPos call. Before the first such
// call there are none, so only the settle timer runs and no icon appears.
void MovingPointsController::CreateMovingPointsOnResult(int amount) {
    eng::RectTransform* source = _movingPointsSourceRect.Get();
    CreateMovingPoints(amount, source ? source->Transform().Position() : Transform().Position());
}

void MovingPointsController::CreateMovingPoints(int amount, const eng::Vector3& worldPos) {
    _moveDisposable.Dispose();
    // Whatever the icons show, the amount is settled: the session pool must not keep it.
    if (eng::Scheduler* scheduler = eng::Scheduler::CurrentOrNull()) {
        _moveDisposable = scheduler->After(std::max(0.0f, _totalDuration), eng::TimeClock::Scaled, [amount] {
            if (GameManager* manager = GameManager::Instance()) manager->CollectSessionSoft(amount);
        });
    }
    if (!_currentCurrencySettings) return;
    const CurrencySettings& settings = _currencySettings[*_currentCurrencySettings];
    if (!settings.CurrencyMovingPointTemplate.Get()) return;
    const int pieces =
        std::max(0, settings.CollectParams.piecesCountSettings.GetPiecesCountForSoftCount(amount));
    if (pieces == 0) return;
    const int share = PointShare(amount, pieces);
    // Looked up once per burst, so all its icons head for the same spot even if the counters
    // change meanwhile.
    const eng::Vector3 destination = Destination(settings.CurrencyType);
    _lastDestination = destination;
    for (int i = 0; i < pieces; ++i)
        SpawnMovingPoint(share, worldPos, destination);
}

// Falls back in steps: a shown counter, then the target rectangle, then this object's own
// position, so a destination exists in any scene.
eng::Vector3 MovingPointsController::Destination(CurrencyType currency) const {
    std::vector<CurrencyCounter*> counters;
    if (eng::Engine* engine = eng::Engine::Current())
        counters = engine->ActiveScene().FindObjectsOfType<CurrencyCounter>(false);
    if (CurrencyCounter* counter = FindTargetCounter(counters, currency)) return counter->GetWorldPos();
    if (eng::RectTransform* fallback = _movingPointsTargetRect.Get()) return fallback->Transform().Position();
    return Transform().Position();
}

// Expects _currentCurrencySettings to be set and its template to be alive, as both are
// dereferenced unchecked; CreateMovingPoints tests them before the loop.
void MovingPointsController::SpawnMovingPoint(int pointSoft, const eng::Vector3& worldPos,
                                              const eng::Vector3& destination) {
    const CurrencySettings& settings = _currencySettings[*_currentCurrencySettings];
    const RewardCollectParams& params = settings.CollectParams;
    const float delay = eng::Random::Range(0.0f, std::max(0.0f, params.MaxDelayBeforeFly));
    eng::GameObject* prototype = settings.CurrencyMovingPointTemplate.Get();
    eng::RectTransform* parent = _coinMovingPointParent.Get();
    eng::GameObject* icon = eng::Instantiate(*prototype, parent ? &parent->Transform() : &Transform());
    if (!icon) return;
    icon->SetActive(true);
    _movingPointsTransforms.emplace_back(icon);
    eng::Transform& transform = icon->Transform();
    // Only x and y come from the pickup. The icon keeps its own z here and in both later targets,
    // so the flight does not change its depth.
    transform.SetPosition({worldPos.x, worldPos.y, transform.Position().z});
    const eng::Vector2 fuzz = eng::Random::InsideUnitCircle() * std::max(0.0f, params.FuzzRadius);
    const eng::Vector3 burst{worldPos.x + fuzz.x, worldPos.y + fuzz.y, transform.Position().z};
    const eng::Vector3 landing{destination.x, destination.y, transform.Position().z};
    eng::Tween fly =
        eng::Tween::Move(transform, landing, std::max(0.0f, params.FlyDuration)).SetEase(params.FlyEase);
    eng::Sequence sequence = eng::Sequence::Create();
    // Three stages in a row: out to a random point within FuzzRadius, a pause, then the flight.
    // The pause is drawn anew for each icon, which spreads the landings of one burst over time.
    sequence.Append(eng::Tween::Move(transform, burst, std::max(0.0f, params.FuzzDuration)))
        .AppendInterval(delay)
        .Append(fly);
    sequence.SetEase(params.FuzzEase);
    // Landing books the share and drops the icon, so the list holds only icons in flight.
    sequence.OnComplete([this, pointSoft, ref = eng::Ref<eng::GameObject>(icon)] {
        Land(pointSoft);
        eng::GameObject* landed = ref.Get();
        Forget(landed);
        if (landed) eng::Destroy(landed);
    });
}

void MovingPointsController::Forget(const eng::GameObject* icon) {
    // Empty references go too, so an icon destroyed elsewhere stops counting as in flight at the
    // next landing.
    std::erase_if(_movingPointsTransforms,
                  [icon](const eng::Ref<eng::GameObject>& ref) { return !ref || ref.Get() == icon; });
}

void MovingPointsController::Land(int pointSoft) {
    GameModel* model = GameModel::Instance();
    GameManager* manager = GameManager::Instance();
    if (!model || !manager) return;
    const int pool = model->GetIntParam(GameParams::SoftSessionCount).Value();
    // Takes the share or what the pool still holds, whichever is less. A pool of 10 with shares of
    // 3 gives 3, 3, 3 and 1; an empty pool gives 0 and the landing changes nothing. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    const int take = std::clamp(pool, 0, std::max(0, pointSoft));
    if (take <= 0) return;
    manager->AddSessionSoft(-take);
    manager->AddSoft(take);
}

}  // namespace game
