/*
 * Turns a finger stroke into a chain of points on the navigation mesh and, when it links the
 * soldier to the finish, into the path he walks. Pointer events pass through a ground raycast and
 * a mesh sample to TryToAddWorldPoint, which extends _inputPoints in steps of _pointsMinDist and
 * routes round obstacles. Apply copies a good chain to _points or reports a miss, and Cleanup then
 * ends the stroke. _isInputActive guards this flow: once a stroke has ended, its remaining drag
 * and release events do nothing.
 */
#include "game/input/SplineDrawInput.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/services/VibrationsManager.h"
#include "game/world/Chunk.h"
#include "game/world/FinishPoint.h"

namespace game {
namespace {

// How far from the ground point under the finger the navigation mesh is looked for.
constexpr float kSampleRadius = 0.2f;
// A routed corner this close to the chain's end is the end itself and is not added again.
constexpr float kSamePointDist = 1e-3f;

GameManager* Manager() {
    return GameManager::Instance();
}

Chunk* CurrentChunk() {
    GameManager* manager = Manager();
    return manager ? manager->CurrentChunk().Value().Get() : nullptr;
}

/// The current chunk's finish position, none without a chunk or a finish point.
std::optional<eng::Vector3> FinishPosition() {
    Chunk* chunk = CurrentChunk();
    FinishPoint* finish = chunk ? chunk->GetFinishPoint() : nullptr;
    if (!finish) return std::nullopt;
    return finish->Transform().Position();
}

eng::Vector3 ChunkPosition() {
    Chunk* chunk = CurrentChunk();
    return chunk ? chunk->Transform().Position() : eng::Vector3::Zero();
}

}  // namespace

SplineDrawInput* SplineDrawInput::Find() {
    eng::Engine* engine = eng::Engine::Current();
    return engine ? engine->ActiveScene().FindObjectOfType<SplineDrawInput>(true) : nullptr;
}

eng::Camera* SplineDrawInput::GameCamera() {
    // Looked up again on each call while empty, so a camera controller that appears after OnCreate
    // is still found.
    if (!_gameCamera) {
        CameraController* controller = CameraController::Instance();
        _gameCamera.Reset(controller ? controller->GetCamera() : nullptr);
    }
    return _gameCamera.Get();
}

void SplineDrawInput::OnBeginDrag(eng::Vector2 screenPos) {
    if (_isInputActive.Value()) return;
    // Strokes outside Draw would clear the path the soldier is walking.
    GameManager* manager = Manager();
    if (!manager || manager->GameState().Value() != GameStates::Draw) return;
    _path = eng::NavMeshPath{};
    _isInputActive.SetValue(true);
    // Starting a stroke discards the path accepted before it, even if the new stroke then fails.
    _points.Clear();
    TryToAddScreenPoint(screenPos);
}

void SplineDrawInput::OnDrag(eng::Vector2 screenPos) {
    if (!_isInputActive.Value()) return;
    TryToAddScreenPoint(screenPos);
}

void SplineDrawInput::OnEndDrag(eng::Vector2 screenPos) {
    if (!_isInputActive.Value()) return;
    TryToAddScreenPoint(screenPos);
    if (!_isInputActive.Value()) return;  // the release point itself reached the finish
    Apply();
    Cleanup();
}

void SplineDrawInput::TryToAddScreenPoint(eng::Vector2 screenPos) {
    eng::Camera* camera = GameCamera();
    if (!camera) return;
    const eng::Vector2Int screen = eng::Input::ScreenSize();
    // Guards the divisions below, which turn pixels into a 0..1 position: 540 on a screen 1080
    // wide becomes 0.5.
    if (screen.x <= 0 || screen.y <= 0) return;
    const eng::Vector2 viewport(screenPos.x / static_cast<float>(screen.x),
                                screenPos.y / static_cast<float>(screen.y));
    const eng::Ray ray = camera->ViewportPointToRay(viewport);
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(ray.origin, ray.direction, hit, _maxRaycastDist, _raycastLayerMask)) return;
    // Published before the mesh test, so the input point follows the finger over ground that
    // cannot be walked.
    _curInputPoint.SetValue(hit.point);
    TryToAddWorldPoint(hit.point);
}

void SplineDrawInput::TryToAddWorldPoint(const eng::Vector3& worldPoint) {
    if (!_isInputActive.Value()) return;
    eng::NavMeshHit navHit;
    if (!eng::NavMesh::SamplePosition(worldPoint, navHit, kSampleRadius)) {
        // The chain is kept: the stroke goes on from its last point once the finger is back near
        // the mesh.
        _isInputInvalid.SetValue(true);
        return;
    }
    const eng::Vector3 p = navHit.position;
    // CreateRouteToPoint takes its target from this value, so the snapped point has to be stored
    // before the loop.
    _curInputPoint.SetValue(p);
    // Each pass takes one full step from the chain's end towards the finger, until less than a
    // step is left; once a pass has stepped, the input counts as valid however the later passes end.
    bool stepped = false;
    for (;;) {
        // This leaves a step just taken in place: the pass that made it required p to be at least
        // that far from where the step began.
        TryToClearLastPointByMinDist(p);

        if (_inputPoints.Empty()) {
            GameManager* manager = Manager();
            const Player* player = manager ? manager->CurrentPlayer().Value().Get() : nullptr;
            if (!player) return;
            // The chain can only begin near the soldier. Until then it stays empty and the stroke
            // stays active, so a finger that goes down elsewhere can still begin the path by
            // sliding onto him.
            if (eng::Vector3::Distance(player->Transform().Position(), p) <= _firstPointDistFromPlayer) {
                AddChainPoint(p);
                VibrationsManager::TriggerOnScene(_drawStartHaptic);
            }
            return;
        }

        const eng::Vector3 last = _inputPoints[_inputPoints.Count() - 1];
        eng::NavMeshHit traceHit;
        // A hit means the straight line from the finger to the chain's end is blocked, so the gap
        // has to be bridged by a route.
        if (eng::NavMesh::Raycast(p, last, traceHit)) {
            const bool routed = CreateRouteToPoint();
            if (stepped) {
                _isInputInvalid.SetValue(false);
            } else if (!routed) {
                _isInputInvalid.SetValue(true);
            }
            return;
        }
        if (eng::Vector3::Distance(p, last) < _pointsMinDist) {
            _isInputInvalid.SetValue(false);
            return;
        }
        // With a step of 1, the end at 0 and the finger at 2.6, the passes add 1 and 2 and stop
        // with 0.6 left. A fast swipe therefore gets the same spacing as a slow one.
        const eng::Vector3 q = last + (p - last).Normalized() * _pointsMinDist;
        AddChainPoint(q);
        const eng::Vector3 finish = FinishPosition().value_or(eng::Vector3::Zero());
        if (eng::Vector3::Distance(q, finish) <= _lastPointDistFromFinish) {
            // Reaching the finish completes the stroke without waiting for the release. Apply
            // reads the chain that Cleanup empties, so it must come first.
            Apply();
            Cleanup();
            return;
        }
        stepped = true;
    }
}

// Lets the player take back the end of the line by moving backwards. With the last two points at 0
// and 1, a finger at 0.4 is nearer to 0 than the last point is, so that point goes. At most one
// point goes per call, and the first point stays because it ties the chain to the soldier.
void SplineDrawInput::TryToClearLastPointByMinDist(const eng::Vector3& p) {
    const int count = _inputPoints.Count();
    if (count < 2) return;
    const eng::Vector3 a = _inputPoints[count - 2];
    const eng::Vector3 b = _inputPoints[count - 1];
    if (eng::Vector3::Distance(p, a) < eng::Vector3::Distance(b, a)) _inputPoints.RemoveAt(count - 1);
}

// Needs a chain with at least one point, since it reads the last one; the caller returns earlier
// when the chain is empty.
bool SplineDrawInput::CreateRouteToPoint() {
    _path.ClearCorners();
    const eng::Vector3 last = _inputPoints[_inputPoints.Count() - 1];
    // Only a path that reaches the finger extends the chain: a partial one would draw towards
    // ground the soldier cannot reach.
    if (!eng::NavMesh::CalculatePath(last, _curInputPoint.Value(), eng::NavMesh::AllAreas, _path) ||
        _path.status != eng::NavMeshPathStatus::Complete) {
        return false;
    }
    for (const eng::Vector3& corner : _path.corners)
        TryToAddCornerPoint(corner);
    return true;
}

void SplineDrawInput::TryToAddCornerPoint(const eng::Vector3& corner) {
    for (;;) {
        const eng::Vector3 last = _inputPoints[_inputPoints.Count() - 1];
        const float distance = eng::Vector3::Distance(corner, last);
        if (distance >= _pointsMinDist) {
            AddChainPoint(last + (corner - last).Normalized() * _pointsMinDist);
            continue;
        }
        // The corner itself is kept even when it is less than a step away, so the line bends
        // exactly where the route does. With a step of 1 and a corner 2.5 away, two full steps are
        // added and then the corner, 0.5 further on.
        if (distance > kSamePointDist) AddChainPoint(corner);
        return;
    }
}

void SplineDrawInput::AddChainPoint(const eng::Vector3& point) {
    _inputPoints.Add(point);
    const double now = eng::Time::RealTime();
    const auto elapsedMs = static_cast<int64_t>(std::floor((now - _prevDrawHapticTime) * 1000.0));
    // Points can arrive in quick bursts, so the haptic is limited by time and not by count. With a
    // limit of 50 ms, points added 20 and 60 ms after the last haptic trigger it only at 60.
    if (elapsedMs >= _minDrawHapticDelayMilliseconds) {
        _prevDrawHapticTime = now;
        VibrationsManager::TriggerOnScene(_drawHaptic);
    }
}

// Decides what becomes of the chain. Fewer than two points make no path; with a finish, the chain
// must end within _lastPointDistFromFinish of it; without one, two points are enough. In each case
// the chain is empty afterwards.
void SplineDrawInput::Apply() {
    const std::optional<eng::Vector3> finish = FinishPosition();
    if (_inputPoints.Count() < 2) {
        // A chain of one point began at the soldier; an empty one never came near him.
        const bool began = !_inputPoints.Empty();
        _inputPoints.Clear();
        if (finish) _onStrokeMissed.Publish(began ? StrokeMiss::ShortOfFinish : StrokeMiss::NotAtSoldier);
        return;
    }
    if (finish) {
        const eng::Vector3 last = _inputPoints[_inputPoints.Count() - 1];
        const bool reached = eng::Vector3::Distance(last, *finish) <= _lastPointDistFromFinish;
        if (reached) {
            // The chain may stop short by up to the allowed distance, so the finish itself is
            // added to make the path end exactly there.
            _inputPoints.Add(*finish);
            for (const eng::Vector3& point : _inputPoints)
                _points.Add(point);
            ConvertAndAddWrongPoints();
            // Comes last, so that whoever reacts to the completed drawing finds the path and its
            // saved copy filled in.
            if (GameManager* manager = Manager()) manager->OnDrawComplete();
        }
        VibrationsManager::TriggerOnScene(_drawCompleteHaptic);
        if (!reached) _onStrokeMissed.Publish(StrokeMiss::ShortOfFinish);
    } else {
        for (const eng::Vector3& point : _inputPoints)
            _points.Add(point);
    }
    _inputPoints.Clear();
}

// Saves the path relative to the current chunk. With the chunk at (0, 0, 50), the point (1, 0, 52)
// is stored as (1, 0, 2), so it keeps its place in the chunk wherever that stands. It reads
// _inputPoints and must run before they are cleared.
void SplineDrawInput::ConvertAndAddWrongPoints() {
    _prevWrongPoints.Clear();
    const eng::Vector3 origin = ChunkPosition();
    for (const eng::Vector3& point : _inputPoints)
        _prevWrongPoints.Add(point - origin);
}

// Ends the stroke but leaves _points alone, since Apply may just have filled them.
void SplineDrawInput::Cleanup() {
    _inputPoints.Clear();
    _isInputInvalid.SetValue(false);
    _isInputActive.SetValue(false);
}

// Unlike Cleanup, this drops the accepted path as well. _prevWrongPoints stays, so the last
// attempt outlives the reset until a win or the next accepted path replaces it.
void SplineDrawInput::ResetForLevel() {
    _isInputInvalid.SetValue(false);
    _points.Clear();
    _inputPoints.Clear();
    _isInputActive.SetValue(false);
}

// Cuts the saved path down to the part that was walked. Reached points leave _points from the
// front, so what remains there is the unwalked tail: with 10 saved and 4 remaining, the last 4 go
// and 6 stay. This only works while _points is still filled, before ResetForLevel empties it.
void SplineDrawInput::OnPlayerDeath() {
    const int remaining = _points.Count();
    if (remaining >= _prevWrongPoints.Count()) return;
    for (int i = 0; i < remaining; ++i)
        _prevWrongPoints.RemoveAt(_prevWrongPoints.Count() - 1);
}

void SplineDrawInput::OnCreate() {
    // The stepping loops advance by this distance and would not end with a step of zero. The
    // negated test also catches NaN, which a plain <= 0 would let through.
    if (!(_pointsMinDist > 0)) {
        eng::Fail("SplineDrawInput",
                  "_pointsMinDist must be greater than 0 (got " + std::to_string(_pointsMinDist) + ")",
                  "using 1");
        _pointsMinDist = 1;
    }
    _inputPoints.Reserve(kReservedPoints);
    // The field is in seconds and the comparison in whole milliseconds: 0.05 becomes 50.
    _minDrawHapticDelayMilliseconds = std::llround(_drawHapticMinDelay * 1000.0);
    _prevDrawHapticTime = eng::Time::RealTime();
    GameCamera();

    if (eng::EventTrigger* trigger = _eventTrigger.Get()) {
        using eng::EventTriggerType;
        auto begin = [this](const eng::PointerEventData& e) { OnBeginDrag(e.position); };
        auto drag = [this](const eng::PointerEventData& e) { OnDrag(e.position); };
        auto end = [this](const eng::PointerEventData& e) { OnEndDrag(e.position); };
        // Press and drag start share one handler, as do release and drag end. The second of each
        // pair finds _isInputActive already switched and returns, so a tap without a drag is also
        // handled as a whole stroke.
        trigger->On(EventTriggerType::PointerDown).Subscribe(begin).AddTo(_compositeDisposable);
        trigger->On(EventTriggerType::PointerUp).Subscribe(end).AddTo(_compositeDisposable);
        trigger->On(EventTriggerType::BeginDrag).Subscribe(begin).AddTo(_compositeDisposable);
        trigger->On(EventTriggerType::Drag).Subscribe(drag).AddTo(_compositeDisposable);
        trigger->On(EventTriggerType::EndDrag).Subscribe(end).AddTo(_compositeDisposable);
    }

    GameManager* manager = Manager();
    if (!manager) return;
    manager->GameStateChangedAsObservable()
        .Subscribe([this](const GameStates& state) {
            if (state == GameStates::LevelStart || state == GameStates::LevelResult) ResetForLevel();
        })
        .AddTo(_compositeDisposable);
    manager->LevelFinishResultValue()
        .Subscribe([this](const std::optional<LevelFinishResult>& result) {
            if (result && result->ResultType == LevelResultTypes::Win) _prevWrongPoints.Clear();
        })
        .AddTo(_compositeDisposable);
    if (_trimFailPathToDeathPoint) {
        manager->CurrentPlayer()
            .Subscribe([this](const eng::Ref<Player>& player) {
                // Deaths have their own group so that the previous player's subscription can be
                // dropped at each change without ending the ones that must last as long as this
                // component.
                _playerCompositeDisposable.Clear();
                if (!player) return;
                player->OnDeathAsObservable()
                    .Subscribe([this](const eng::Vector3&) { OnPlayerDeath(); })
                    .AddTo(_playerCompositeDisposable);
            })
            .AddTo(_compositeDisposable);
    }
}

void SplineDrawInput::OnDestroy() {
    _playerCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

void SplineDrawInput::Reflect(eng::Fields& f) {
    f("_eventTrigger", _eventTrigger);
    f("_pointsMinDist", _pointsMinDist);
    f("_firstPointDistFromPlayer", _firstPointDistFromPlayer);
    f("_lastPointDistFromFinish", _lastPointDistFromFinish);
    f("_maxRaycastDist", _maxRaycastDist);
    f("_raycastLayerMask", _raycastLayerMask);
    f("_drawStartHaptic", _drawStartHaptic);
    f("_drawHaptic", _drawHaptic);
    f("_drawHapticMinDelay", _drawHapticMinDelay);
    f("_drawCompleteHaptic", _drawCompleteHaptic);
    f("_trimFailPathToDeathPoint", _trimFailPathToDeathPoint);
}

}  // namespace game
