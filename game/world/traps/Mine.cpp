/*
 * Runs a mine from first contact to blast around two observables, the armed flag and the broken
 * state. Collide sets the armed flag, its subscription starts a per-frame countdown, and the
 * countdown ends in Break. A change of either observable reruns UpdateRoots, which derives what is
 * visible from both values. The pool hooks stop the countdown and reset the state, so one object
 * can serve several lives.
 */
#include "game/world/traps/Mine.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/combat/ILevelObjectBreaker.h"
#include "game/core/GameManager.h"
#include "game/world/ColliderLookup.h"

namespace game {

void Mine::Reflect(eng::Fields& f) {
    ExplosiveLevelObject::Reflect(f);
    f("_duration", _duration);
    f("_warnZoneDisplayCurve", _warnZoneDisplayCurve);
    f("_activatedRoot", _activatedRoot);
    f("_warningRoot", _warningRoot);
}

void Mine::OnCreate() {
    ExplosiveLevelObject::OnCreate();
    if (eng::GameObject* warning = _warningRoot.Get()) {
        const std::vector<eng::Renderer*> renderers = warning->GetComponentsInChildren<eng::Renderer>(true);
        if (!renderers.empty()) {
            _warningRenderer.Reset(renderers.front());
            // Kept because LateUpdate overwrites the material's alpha; scaling the current value
            // instead would compound the fade frame by frame.
            _warningRendererInitColor = renderers.front()->Material()->GetColor();
        }
    }
    IsBroken()
        .Subscribe([this](const bool&) {
            // Whatever broke the mine, its countdown ends here.
            _iteractionDisposable.Dispose();
            UpdateRoots();
        })
        .AddTo(_compositeDisposable);
    _interacted
        .Subscribe([this](const bool& armed) {
            if (armed) {
                _iteractionDisposable.Dispose();
                _iteractionDisposable = eng::Scheduler::Current().EveryUpdate([this] { CountdownStep(); });
            }
            UpdateRoots();
        })
        .AddTo(_compositeDisposable);
}

// The two roots are never switched on together, and a broken mine shows neither.
void Mine::UpdateRoots() {
    const bool broken = IsBroken().Value();
    const bool armed = _interacted.Value();
    if (eng::GameObject* root = _activatedRoot.Get()) root->SetActive(armed && !broken);
    if (eng::GameObject* root = _warningRoot.Get()) root->SetActive(!armed && !broken);
}

void Mine::CountdownStep() {
    if (IsBroken().Value()) return;
    _timeElapsed.SetValue(_timeElapsed.Value() + eng::Time::DeltaTime());
    // With a duration of 3 s, 1.5 s elapsed reports 0.5. A duration of 0 or less reports 1 and
    // avoids the division by zero.
    _progressPercent.SetValue(_duration > 0 ? eng::Mathf::Clamp01(_timeElapsed.Value() / _duration) : 1.0f);
    // Through the lethal step, so the blast comes with health 0 and a published death.
    if (_timeElapsed.Value() >= _duration) Break();
}

void Mine::Collide(eng::Collider& other) {
    ExplosiveLevelObject::Collide(other);
    // Read after the base class has handled the contact, so a break caused there also prevents
    // arming. Once armed, further contacts do not restart the countdown.
    if (IsBroken().Value() || _interacted.Value()) return;
    if (FindOnCollider<ILevelObjectBreaker>(other)) _interacted.SetValue(true);
}

float Mine::WarningAlpha() const {
    const eng::Renderer* renderer = _warningRenderer.Get();
    return renderer ? const_cast<eng::Renderer*>(renderer)->Material()->GetColor().a : 0.0f;
}

void Mine::LateUpdate() {
    eng::Renderer* renderer = _warningRenderer.Get();
    const eng::GameObject* root = _warningRoot.Get();
    if (!renderer || !root || !root->ActiveSelf() || IsBroken().Value() || _interacted.Value()) return;
    GameManager* manager = _gameManager.Get();
    if (!manager) return;
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    if (!player) return;
    const float distance = eng::Vector3::Distance(player->GetWorldPos(), GetWorldPos());
    eng::Color color = _warningRendererInitColor;
    // With the default curve and an authored alpha of 0.8, a player at 0 m gives 0.8, at 0.5 m 0.4
    // and at 1 m 0.
    color.a = eng::Mathf::Lerp(0, _warningRendererInitColor.a, _warnZoneDisplayCurve.Evaluate(distance));
    renderer->Material()->SetColor(color);
}

void Mine::OnBeforeRentFromPool() {
    ExplosiveLevelObject::OnBeforeRentFromPool();
    // Clearing the armed flag would not stop a running countdown, because its subscriber starts
    // one on true but disposes nothing on false.
    _iteractionDisposable.Dispose();
    _interacted.SetValue(false);
    _timeElapsed.SetValue(0);
    _progressPercent.SetValue(0);
    UpdateRoots();
}

void Mine::OnReturnToPool() {
    _iteractionDisposable.Dispose();
    ExplosiveLevelObject::OnReturnToPool();
}

void Mine::OnDestroy() {
    _iteractionDisposable.Dispose();
    ExplosiveLevelObject::OnDestroy();
}

}  // namespace game
