/*
 * Runs a looping finger animation over the ground between the soldier and the finish. Every
 * LateUpdate asks ShouldShow whether the hint belongs on screen, and on the change from hidden to
 * shown BuildRoute fixes the ground points once. After that only time moves: it gives a fraction
 * of the route's length, PointAt turns that into a ground point, and OnCanvas projects it afresh
 * through the camera. _route and _lengths run in parallel, so they are filled together and emptied
 * together when SetShown hides the hint.
 */
#include "game/input/DrawGestureHint.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Player.h"
#include "game/camera/CameraController.h"
#include "game/core/GameManager.h"
#include "game/input/SplineDrawInput.h"
#include "game/world/Chunk.h"
#include "game/world/FinishPoint.h"

namespace game {

void DrawGestureHint::OnCreate() {
    // Written as a negated test so that NaN is replaced too. The trace time is a divisor in
    // LateUpdate and keeps the cycle length above zero for fmod.
    if (!(_traceSeconds > 0)) _traceSeconds = 2.2f;
    _pressSeconds = std::max(0.f, _pressSeconds);
    _holdSeconds = std::max(0.f, _holdSeconds);
    if (!_input) _input.Reset(SplineDrawInput::Find());
    if (eng::GameObject* dot = _dot.Get()) {
        // The copies are made before the template is switched off, and they share its parent.
        // Without a template _dots stays empty and the finger traces with no trail.
        for (int i = 0; i < std::max(0, _dotsCount); ++i)
            _dots.emplace_back(eng::Instantiate(*dot, dot->Transform().Parent()));
        dot->SetActive(false);
    }
    _showing = true;  // so that the first SetShown hides everything
    SetShown(false);
}

bool DrawGestureHint::ShouldShow() const {
    const GameManager* manager = GameManager::Instance();
    if (!manager || manager->GameState().Value() != GameStates::Draw) return false;
    const Chunk* chunk = manager->CurrentChunk().Value().Get();
    if (!chunk || chunk->GoalType() != GoalTypes::Tutorial || !chunk->GetFinishPoint()) return false;
    if (!manager->CurrentPlayer().Value()) return false;
    // The player's own finger takes over from the hint.
    const SplineDrawInput* input = _input.Get();
    // With no drawing input to ask, the hint stays up.
    return !(input && input->IsInputActive().Value());
}

// Fills _route and, for each point, the length walked up to it: pieces of 3 m and 4 m give 0, 3,
// 7. Returns false when there is no length to trace, such as a soldier standing on the finish;
// LateUpdate then stays hidden and tries again next frame.
bool DrawGestureHint::BuildRoute() {
    _route.clear();
    _lengths.clear();
    const GameManager* manager = GameManager::Instance();
    const Player* player = manager ? manager->CurrentPlayer().Value().Get() : nullptr;
    const Chunk* chunk = manager ? manager->CurrentChunk().Value().Get() : nullptr;
    const FinishPoint* finish = chunk ? chunk->GetFinishPoint() : nullptr;
    if (!player || !finish) return false;
    const eng::Vector3 from = player->Transform().Position();
    const eng::Vector3 to = finish->Transform().Position();
    eng::NavMeshPath path;
    if (eng::NavMesh::CalculatePath(from, to, eng::NavMesh::AllAreas, path) && path.corners.size() >= 2) {
        _route = path.corners;
    } else {
        _route = {from, to};  // no mesh to follow: the straight way still shows the gesture
    }
    float length = 0;
    _lengths.push_back(0);
    for (size_t i = 1; i < _route.size(); ++i) {
        length += eng::Vector3::Distance(_route[i - 1], _route[i]);
        _lengths.push_back(length);
    }
    return length > 0;
}

// Finds the point by distance, not by corner index, so the finger keeps an even pace over long and
// short pieces. With lengths 0, 3, 7 a fraction of 0.5 means 3.5 m, which is an eighth of the way
// along the second piece.
eng::Vector3 DrawGestureHint::PointAt(float fraction) const {
    if (_route.empty()) return eng::Vector3::Zero();
    const float target = eng::Mathf::Clamp01(fraction) * _lengths.back();
    for (size_t i = 1; i < _route.size(); ++i) {
        if (_lengths[i] < target) continue;
        const float piece = _lengths[i] - _lengths[i - 1];
        // Two equal neighbouring points make a piece of zero length; taking its end avoids
        // dividing by zero.
        const float t = piece > 0 ? (target - _lengths[i - 1]) / piece : 1.f;
        return eng::Vector3::Lerp(_route[i - 1], _route[i], t);
    }
    return _route.back();
}

// Spreads the viewport's 0 to 1 range between two opposite corners of the rectangle, which holds
// for a rectangle that is not rotated. With corners at x 100 and 500, a viewport x of 0.25 lands
// at 200. Unclamped, so ground outside the view falls outside the rectangle rather than sticking
// to its edge.
eng::Vector3 DrawGestureHint::OnCanvas(const eng::Camera& camera, const eng::Vector3& ground) const {
    auto* rect = GameObject().GetComponent<eng::RectTransform>();
    if (!rect) return eng::Vector3::Zero();
    const auto corners = rect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const eng::Vector3 viewport = camera.WorldToViewportPoint(ground);
    return {eng::Mathf::LerpUnclamped(corners[0].x, corners[2].x, viewport.x),
            eng::Mathf::LerpUnclamped(corners[0].y, corners[2].y, viewport.y), corners[0].z};
}

void DrawGestureHint::SetShown(bool shown) {
    if (shown == _showing) return;
    _showing = shown;
    if (eng::GameObject* finger = _finger.Get()) finger->SetActive(shown);
    // Dots are only switched off here; LateUpdate switches each one on as the finger passes it.
    for (const eng::Ref<eng::GameObject>& dot : _dots) {
        if (dot && !shown) dot->SetActive(false);
    }
    if (!shown) {
        _route.clear();
        _lengths.clear();
        _progress = 0;
    }
}

void DrawGestureHint::LateUpdate() {
    bool show = ShouldShow();
    // The route is built only on this change, so it does not follow a soldier or finish that moves
    // while the hint is up. The cycle restarts here as well, so each showing begins with the
    // press.
    if (show && !_showing) {
        show = BuildRoute();
        _cycleStart = eng::Time::UnscaledTime();
    }
    SetShown(show);
    if (!_showing) return;
    CameraController* controller = CameraController::Instance();
    const eng::Camera* camera = controller ? controller->GetCamera() : nullptr;
    if (!camera) return;

    const double cycle = _pressSeconds + _traceSeconds + _holdSeconds;
    // The remainder is taken in double and only then narrowed, which keeps the motion smooth after
    // a long running time.
    const auto t = static_cast<float>(std::fmod(eng::Time::UnscaledTime() - _cycleStart, cycle));
    // Clamping yields the two rests: below 0 while pressing, above 1 while holding. With the
    // default times, t = 1.45 gives (1.45 - 0.35) / 2.2 = 0.5.
    _progress = eng::Mathf::Clamp01((t - _pressSeconds) / _traceSeconds);
    if (eng::GameObject* finger = _finger.Get())
        finger->Transform().SetPosition(OnCanvas(*camera, PointAt(_progress)));
    if (eng::GameObject* press = _press.Get()) {
        // The ring grows as the finger presses down, then stays while it traces.
        const float pressed = _pressSeconds > 0 ? eng::Mathf::Clamp01(t / _pressSeconds) : 1.f;
        const float scale = 0.55f + 0.45f * pressed;
        press->Transform().SetLocalScale({scale, scale, 1});
    }
    const int count = static_cast<int>(_dots.size());
    for (int i = 0; i < count; ++i) {
        eng::GameObject* dot = _dots[i].Get();
        if (!dot) continue;
        // Spaces the dots evenly and keeps both ends free: 14 dots sit at 1/15 to 14/15 of the
        // route. When a new cycle puts progress back to 0, all of them go out.
        const float at = static_cast<float>(i + 1) / static_cast<float>(count + 1);
        const bool behind = at <= _progress;
        if (dot->ActiveSelf() != behind) dot->SetActive(behind);
        if (behind) dot->Transform().SetPosition(OnCanvas(*camera, PointAt(at)));
    }
}

void DrawGestureHint::Reflect(eng::Fields& f) {
    f("_input", _input);
    f("_finger", _finger);
    f("_press", _press);
    f("_dot", _dot);
    f("_dotsCount", _dotsCount);
    f("_pressSeconds", _pressSeconds);
    f("_traceSeconds", _traceSeconds);
    f("_holdSeconds", _holdSeconds);
}

}  // namespace game
