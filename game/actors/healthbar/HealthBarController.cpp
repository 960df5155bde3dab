/*
 * Keeps a map from actors to rented health bars and places each bar over its actor. Players come
 * and go through the game manager's streams, and OnActorAdded and OnActorRemoved can also be
 * called directly. Each entry listens for its actor's return to the pool as well, which ends in
 * the same Remove as the direct call. LateUpdate first prunes entries whose actor or bar is gone,
 * then projects each remaining actor into the viewport and from there onto this object's
 * rectangle.
 */
#include "game/actors/healthbar/HealthBarController.h"
#include "game/camera/CameraController.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/actors/healthbar/HealthBar.h"
#include "game/core/Ext.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"

namespace game {

bool HealthBarController::IsOnScreen(const eng::Vector3& v) {
    // A point behind the camera projects mirrored into the viewport; only one in front counts.
    return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

HealthBarTypes HealthBarController::GetHealthBarType(const Actor* actor) const {
    if (dynamic_cast<const Player*>(actor)) return HealthBarTypes::Player;
    return HealthBarTypes::Enemy;  // bosses come with the enemy kinds
}

HealthBar* HealthBarController::BarOf(const Actor* actor) const {
    const auto it = _healthBars.find(actor);
    return it == _healthBars.end() ? nullptr : it->second.bar.Get();
}

void HealthBarController::OnActorAdded(Actor* actor) {
    if (!actor || _healthBars.count(actor)) return;
    const HealthBarTypes type = GetHealthBarType(actor);
    const HealthBarControllerConfig* config = _config.Get();
    const HealthBarDisplayTypes display =
        config ? config->GetHealthBarDisplayType(type) : HealthBarDisplayTypes::Hide;
    // Hide is also the result of a missing config or an unlisted type, so nothing is rented for
    // those actors.
    if (display == HealthBarDisplayTypes::Hide) return;
    eng::GameObject* barTemplate = nullptr;
    for (const HealthBarTemplateConfig& t : _templates) {
        if (t.BarType == type) {
            barTemplate = t.Template.Get();
            break;
        }
    }
    Pool* pool = Pool::Instance();
    if (!barTemplate || !pool) return;
    // Bars live under the root the stored setting switches, so they hide and show together.
    eng::GameObject* root = _root.Get();
    auto* bar = dynamic_cast<HealthBar*>(pool->CreateUIObject(barTemplate->GetComponent<PoolableObject>(),
                                                              root ? &root->Transform() : &Transform()));
    if (!bar) return;
    // The new actor's health is drawn before the bar is activated, so values from an earlier
    // rental do not show.
    bar->Init(actor, display);
    bar->InitializationFinished();
    bar->GameObject().SetActive(true);
    Entry& entry = _healthBars[actor];
    entry.actor.Reset(actor);
    entry.bar.Reset(bar);
    entry.returned = actor->OnReturnToPoolAsObservable().Subscribe([this, actor] { OnActorRemoved(actor); });
}

void HealthBarController::Remove(std::map<const Actor*, Entry>::iterator it) {
    // Moved out and erased first, so a call that comes back here while the bar is being unlinked
    // or returned no longer finds the entry. The local copy keeps the bar reachable after the
    // erase.
    Entry entry = std::move(it->second);
    _healthBars.erase(it);
    entry.returned.Dispose();
    if (HealthBar* bar = entry.bar.Get()) {
        bar->UnLink();
        // A bar that is already back in the pool must not be returned a second time.
        if (!bar->IsIdleInPool()) bar->ReturnToPool();
    }
}

void HealthBarController::OnActorRemoved(Actor* actor) {
    const auto it = _healthBars.find(actor);
    if (it != _healthBars.end()) Remove(it);
}

eng::Camera* HealthBarController::GameCamera() {
    if (eng::Camera* camera = _gameCamera.Get()) return camera;
    // Bars follow the game's camera; a scene without the controller (tools, small tests) has a main one.
    if (CameraController* controller = CameraController::Instance()) return controller->GetCamera();
    return eng::Camera::Main();
}

void HealthBarController::OnCreate() {
    _myRect.Reset(GameObject().GetComponent<eng::RectTransform>());
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnPlayerSpawnedAsObservable()
            .Subscribe([this](eng::Ref<Player> player) { OnActorAdded(player.Get()); })
            .AddTo(_compositeDisposable);
        manager->OnPlayerRemovedAsObservable()
            .Subscribe([this](eng::Ref<Player> player) { OnActorRemoved(player.Get()); })
            .AddTo(_compositeDisposable);
    }
    if (GameModel* model = GameModel::Instance()) {
        model->GetBoolParam(GameParams::HealthbarsEnabled)
            .Subscribe([this](const bool& enabled) {
                // Switches only the shared root. FollowActors goes on setting each bar's own
                // active flag, so turning the setting on again shows just the bars that are due.
                if (eng::GameObject* root = _root.Get(); root && root->ActiveSelf() != enabled)
                    root->SetActive(enabled);
            })
            .AddTo(_compositeDisposable);
    }
    for (const HealthBarTemplateConfig& t : _templates) {
        // Keeps the templates themselves out of view; rented bars are activated one by one in
        // OnActorAdded.
        if (eng::GameObject* object = t.Template.Get()) object->SetActive(false);
    }
}

void HealthBarController::LateUpdate() {
    FollowActors();
}

void HealthBarController::FollowActors() {
    // Actors destroyed outright (not returned) leave entries behind: drop those first.
    for (auto it = _healthBars.begin(); it != _healthBars.end();) {
        // Fetched before Remove erases the current element, which invalidates its iterator but
        // leaves the next one valid.
        auto next = std::next(it);
        if (!it->second.actor || !it->second.bar) Remove(it);
        it = next;
    }
    const eng::Camera* camera = GameCamera();
    const GameManager* manager = GameManager::Instance();
    // Without a game manager the game counts as running, so bars can still show.
    const bool inGame = !manager || manager->GameState().Value() == GameStates::Game;
    eng::RectTransform* rect = _myRect.Get();
    for (auto& [key, entry] : _healthBars) {
        // Both references can be used unchecked from here on, because the pass above removed
        // entries lacking either.
        HealthBar* bar = entry.bar.Get();
        const Actor* actor = entry.actor.Get();
        // Without a camera the point (-1, -1, -1) fails IsOnScreen, which hides every bar.
        const eng::Vector3 v =
            camera ? camera->WorldToViewportPoint(actor->Transform().Position() + _barWorldOffset)
                   : eng::Vector3(-1, -1, -1);
        const bool visible = inGame && IsOnScreen(v);
        if (bar->GameObject().ActiveSelf() != visible) bar->GameObject().SetActive(visible);
        // Without a RectTransform the bars still switch on and off but are not moved.
        if (!visible || !rect) continue;
        const std::array<eng::Vector3, 4> c = rect->GetWorldCorners();
        const eng::Vector3 corners[4] = {c[0], c[1], c[2], c[3]};
        const eng::Vector3 p = MathExt::GetWorldPosFromViewportPos(corners, eng::Vector2(v.x, v.y));
        // Depth is taken from this object, so all bars share one z however far away their actors
        // are.
        bar->Transform().SetPosition(eng::Vector3(p.x, p.y, Transform().Position().z));
    }
}

void HealthBarController::OnDestroy() {
    _compositeDisposable.Clear();
    // These subscriptions sit in the entries and not in the group, and their callbacks capture
    // this, so they are disposed separately.
    for (auto& [key, entry] : _healthBars)
        entry.returned.Dispose();
}

void HealthBarController::Reflect(eng::Fields& f) {
    f("_config", _config);
    f("_root", _root);
    f("_templates", _templates);
    f("_gameCamera", _gameCamera);
    f("_barWorldOffset", _barWorldOffset);
}

}  // namespace game
