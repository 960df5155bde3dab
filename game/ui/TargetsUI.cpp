/*
 * Keeps a pointer object for each tracked target and places it on the border of the view while its
 * target is off screen. OnCreate adds the targets already listed and then follows the manager's
 * add and remove streams, which maintain _pointers. LateUpdate projects the targets through the
 * game camera, lets Evaluate decide visibility and border position, and maps the result onto this
 * object's rectangle.
 */
#include "game/ui/TargetsUI.h"
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/targets/Target.h"
#include "game/combat/targets/TargetPointer.h"
#include "game/combat/targets/TargetsManager.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"

namespace game {
namespace {

constexpr const char* kGoalId = "Goal";

}  // namespace

void TargetsUI::Reflect(eng::Fields& f) {
    f("_enableOnGameTime", _enableOnGameTime);
    f("_targetsLimit", _targetsLimit);
    f("_pointerTemplate", _pointerTemplate);
}

// Uses only its arguments. Viewport coordinates run from 0 to 1 across the screen and a negative z
// means behind the camera. edge is filled in even when shown is false.
TargetsUI::PointerView TargetsUI::Evaluate(const eng::Vector3& viewport, bool targetActive, bool isGoal,
                                           int pointers, int targetsLimit, int gameTime,
                                           int enableOnGameTime) {
    PointerView view;
    float x = viewport.x, y = viewport.y;
    // A point exactly on the border counts as off screen.
    bool offScreen = x <= 0 || x >= 1 || y <= 0 || y >= 1;
    if (viewport.z < 0) {
        // Projected from behind, the point comes out mirrored through the centre.
        x = 1 - x;
        y = 1 - y;
        offScreen = true;
        // Push it out to the edge along its direction from the centre, so it never sits inside.
        const eng::Vector2 d{x - 0.5f, y - 0.5f};
        // Dividing by the larger offset puts that axis 1 away from the centre, past the border at
        // 0.5, and the clamp below brings it back. A viewport of (0.7, 0.45) behind the camera
        // mirrors to (0.3, 0.55), d is (-0.2, 0.05), the point becomes (-0.5, 0.75) and edge (0,
        // 0.75).
        const float reach = std::max(std::abs(d.x), std::abs(d.y));
        if (reach < 1e-5f) {
            x = 0.5f;
            y = 0;  // straight behind: below the screen
        } else {
            x = 0.5f + d.x / reach;
            y = 0.5f + d.y / reach;
        }
    }
    view.edge = {eng::Mathf::Clamp01(x), eng::Mathf::Clamp01(y)};
    // The limit switches rather than trims: with a limit of 3 and 4 entries, hidden ones counted
    // too, no pointer but a goal's is shown.
    view.shown =
        offScreen && targetActive && (pointers <= targetsLimit || isGoal) && gameTime >= enableOnGameTime;
    return view;
}

void TargetsUI::OnCreate() {
    if (TargetPointer* prototype = _pointerTemplate.Get()) prototype->GameObject().SetActive(false);
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->PlayTime().Subscribe([this](const int& seconds) { _gameTime = seconds; }).AddTo(Subscriptions());
    TargetsManager* targets = manager->GetTargetsManager();
    if (!targets) return;
    // Targets listed before the streams are observed need adding by hand.
    for (int i = 0; i < targets->Targets().Count(); ++i)
        AddTarget(targets->Targets()[i]);
    targets->Targets()
        .ObserveAdd([this](int, Target* const& target) { AddTarget(target); })
        .AddTo(Subscriptions());
    targets->Targets()
        .ObserveRemove([this](int, Target* const& target) { RemoveTarget(target); })
        .AddTo(Subscriptions());
}

void TargetsUI::OnDestroy() {
    _pointers.clear();
}

TargetPointer* TargetsUI::PointerOf(const Target* target) const {
    for (const Entry& entry : _pointers)
        if (entry.key == target) return entry.pointer.Get();
    return nullptr;
}

void TargetsUI::AddTarget(Target* target) {
    TargetPointer* prototype = _pointerTemplate.Get();
    // The PointerOf check keeps a target added twice from getting a second pointer.
    if (!target || !prototype || PointerOf(target)) return;
    GameManager* manager = GameManager::Instance();
    const Chunk* chunk = manager ? manager->CurrentChunk().Value().Get() : nullptr;
    // In a chunk with goals only the goals get pointers.
    if (chunk && chunk->GoalsTotal().Value() > 0 && target->Id() != kGoalId) return;
    eng::GameObject* copy = eng::Instantiate(prototype->GameObject(), &Transform());
    auto* pointer = copy ? copy->GetComponent<TargetPointer>() : nullptr;
    if (!pointer) return;
    // Off until LateUpdate has decided whether it is needed.
    copy->SetActive(false);
    pointer->SetTargetId(target->Id());
    // The raw key serves only for comparison, so RemoveTarget can find the entry even when the
    // target reference no longer resolves.
    _pointers.push_back({target, eng::Ref<Target>(target), eng::Ref<TargetPointer>(pointer)});
}

void TargetsUI::RemoveTarget(const Target* target) {
    for (auto it = _pointers.begin(); it != _pointers.end(); ++it) {
        if (it->key != target) continue;
        if (TargetPointer* pointer = it->pointer.Get()) eng::Destroy(&pointer->GameObject());
        _pointers.erase(it);
        // erase invalidates the iterator, so the loop must end here.
        return;
    }
}

eng::Camera* TargetsUI::GameCamera() const {
    // Pointers follow the game's camera; a scene without the controller (small tests) has a main one.
    if (CameraController* controller = CameraController::Instance()) return controller->GetCamera();
    return eng::Camera::Main();
}

void TargetsUI::LateUpdate() {
    eng::Camera* camera = GameCamera();
    auto* rect = GameObject().GetComponent<eng::RectTransform>();
    if (!camera || !rect || _pointers.empty()) return;
    const auto corners = rect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const eng::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const int count = static_cast<int>(_pointers.size());
    for (const Entry& entry : _pointers) {
        TargetPointer* pointer = entry.pointer.Get();
        const Target* target = entry.target.Get();
        if (!pointer) continue;
        // A missing target counts as inactive, which hides its pointer whatever the viewport says.
        const bool active = target && target->IsActiveAndEnabled();
        const eng::Vector3 viewport =
            target ? camera->WorldToViewportPoint(target->Transform().Position()) : eng::Vector3{};
        const PointerView view = Evaluate(viewport, active, target && target->Id() == kGoalId, count,
                                          _targetsLimit, _gameTime, _enableOnGameTime);
        eng::GameObject& object = pointer->GameObject();
        if (object.ActiveSelf() != view.shown) object.SetActive(view.shown);
        if (!view.shown) continue;
        const eng::Vector3 point{eng::Mathf::Lerp(corners[0].x, corners[2].x, view.edge.x),
                                 eng::Mathf::Lerp(corners[0].y, corners[2].y, view.edge.y),
                                 pointer->Transform().Position().z};
        pointer->Transform().SetPosition(point);
        // Direction from the centre to the pointer: in a rectangle from (0, 0) to (1920, 1080),
        // edge (0, 0.75) gives point (0, 810), centre (960, 540) and an offset of (-960, 270)
        // before normalising.
        pointer->UpdateDir(eng::Vector2(point.x - centre.x, point.y - centre.y).Normalized());
    }
}

}  // namespace game
