// Turns the finger's stroke during Draw into the soldier's path: a chain of
// navigation-mesh points one fixed step apart that bends around walls along
// the mesh. When a step lands within reach of the chunk's finish the chain is
// handed over as Points (which the input manager consumes while the soldier
// walks), kept as the previous path for a retry, and the session moves on to
// play. While the finger moves it publishes the growing chain, the point under
// the finger and whether that point can extend the chain; the drawers and the
// tip marker render from these.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/LayerMask.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameLayers.h"

namespace eng {
class Camera;
class EventTrigger;
}  // namespace eng

namespace game {

/// Why a finished stroke did not become the soldier's path.
enum class StrokeMiss {
    NotAtSoldier,   ///< It never started within reach of the soldier.
    ShortOfFinish,  ///< It ended before reaching the finish.
};

class SplineDrawInput : public eng::Component {
public:
    /// The scene's drawing input (there is one), or nullptr.
    static SplineDrawInput* Find();
    /// Chain points a stroke holds before its list (and the drawn line) must grow: a long stroke
    /// across the largest field, so drawing one allocates nothing.
    static constexpr int kReservedPoints = 2048;

    // ---- What the drawers read ----------------------------------------------------------------
    /// The chain of the stroke being drawn (empty while no stroke is active).
    const eng::ObservableList<eng::Vector3>& InputPointsPoints() const { return _inputPoints; }
    /// The ground point under the finger (its mesh projection when there is one).
    const eng::ReadOnlyObservableValue<eng::Vector3>& CurInputPoint() const { return _curInputPoint; }
    const eng::ReadOnlyObservableValue<bool>& IsInputActive() const { return _isInputActive; }
    /// The finger is over a point that cannot extend the chain.
    const eng::ReadOnlyObservableValue<bool>& IsInputInvalid() const { return _isInputInvalid; }
    /// The accepted path the player walks; the input manager removes reached points from its front.
    eng::ObservableList<eng::Vector3>& Points() { return _points; }
    const eng::ObservableList<eng::Vector3>& Points() const { return _points; }
    /// The last accepted path relative to its chunk, shown again after a failed attempt.
    eng::ObservableList<eng::Vector3>& PrevWrongPoints() { return _prevWrongPoints; }
    const eng::ObservableList<eng::Vector3>& PrevWrongPoints() const { return _prevWrongPoints; }
    /// Each stroke released without reaching the finish of a chunk that has one, with the reason.
    const eng::EventStream<StrokeMiss>& OnStrokeMissedAsObservable() const { return _onStrokeMissed; }

    // ---- Pointer entry points (screen pixels, bottom-left origin) -------------------------------
    /// Starts a stroke; ignored while one is active and outside the Draw state.
    void OnBeginDrag(eng::Vector2 screenPos);
    void OnDrag(eng::Vector2 screenPos);
    /// Takes the release point, applies the chain and ends the stroke.
    void OnEndDrag(eng::Vector2 screenPos);

    /// Extends the chain towards a world point as a finger over it would (the stroke must be active).
    void TryToAddWorldPoint(const eng::Vector3& worldPoint);

    float PointsMinDist() const { return _pointsMinDist; }
    float LastPointDistFromFinish() const { return _lastPointDistFromFinish; }
    float FirstPointDistFromPlayer() const { return _firstPointDistFromPlayer; }
    eng::LayerMask RaycastLayerMask() const { return _raycastLayerMask; }

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void TryToAddScreenPoint(eng::Vector2 screenPos);
    void TryToClearLastPointByMinDist(const eng::Vector3& p);
    bool CreateRouteToPoint();
    void TryToAddCornerPoint(const eng::Vector3& corner);
    void AddChainPoint(const eng::Vector3& point);
    void Apply();
    void ConvertAndAddWrongPoints();
    void Cleanup();
    void ResetForLevel();
    void OnPlayerDeath();
    eng::Camera* GameCamera();

    // Authored
    eng::Ref<eng::EventTrigger> _eventTrigger;
    float _pointsMinDist = 1;             ///< Metres between chain points. [Limit: > 0]
    float _firstPointDistFromPlayer = 2;  ///< The first point lies at most this far from the player.
    float _lastPointDistFromFinish = 2;   ///< A point this close to the finish reaches it.
    float _maxRaycastDist = 1000;         ///< Length of the pointer ray, metres.
    eng::LayerMask _raycastLayerMask = eng::LayerMask::FromLayer(GameLayers::Ground);
    int _drawStartHaptic = 4;           ///< HapticPattern; light impact.
    int _drawHaptic = 4;                ///< HapticPattern; light impact.
    float _drawHapticMinDelay = 0.15f;  ///< Seconds of real time between two draw haptics.
    int _drawCompleteHaptic = 4;        ///< HapticPattern; light impact.
    bool _trimFailPathToDeathPoint = true;

    // Run time
    eng::ObservableList<eng::Vector3> _inputPoints;
    eng::ObservableValue<eng::Vector3> _curInputPoint{eng::Vector3::Zero()};
    eng::ObservableValue<bool> _isInputActive{false};
    eng::ObservableValue<bool> _isInputInvalid{false};
    eng::ObservableList<eng::Vector3> _points;
    eng::ObservableList<eng::Vector3> _prevWrongPoints;
    eng::EventStream<StrokeMiss> _onStrokeMissed;
    eng::NavMeshPath _path;
    int64_t _minDrawHapticDelayMilliseconds = 150;
    double _prevDrawHapticTime = 0;  ///< Real (monotonic) seconds of the last draw haptic.
    eng::Ref<eng::Camera> _gameCamera;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _playerCompositeDisposable;
};

}  // namespace game
