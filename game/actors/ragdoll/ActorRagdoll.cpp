/*
 * Switches a set of rigid bodies between following the animator and free simulation, and pushes
 * them on request. OnCreate stores the bodies and their local poses in two parallel vectors, then
 * subscribes to the visual's pool events, its current actor and the stop depth. The actor's death
 * flag picks the mode: true starts the simulation, while false or a pool event restores the poses
 * and the animator. PushRagdoll adds velocity and caps the resulting speeds; FixedUpdate halts
 * limp bodies that are too low.
 */
#include "game/actors/ragdoll/ActorRagdoll.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/Actor.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/core/GameManager.h"

namespace game {

void ActorRagdoll::OnCreate() {
    if (!_actorVisual) _actorVisual.Reset(GameObject().GetComponentInParent<ActorVisualBase>());
    // The visual has to be resolved before this, as it supplies the missing animator.
    if (!_animator) {
        if (ActorVisualBase* visual = _actorVisual.Get()) _animator.Reset(visual->Animator());
    }
    // Collected before the subscriptions below, since a value delivered on subscribing may switch
    // the mode at once, and that walks the bodies and their poses.
    for (eng::Rigidbody* body : GameObject().GetComponentsInChildren<eng::Rigidbody>(true)) {
        _rigidbodies.emplace_back(body);
        _rigidTransforms.emplace_back(body->Transform().LocalPosition(), body->Transform().LocalRotation());
    }
    if (ActorVisualBase* visual = _actorVisual.Get()) {
        visual->OnBeforeRentFromPoolAsObservable()
            .Subscribe([this] { SwitchToAnimation(); })
            .AddTo(_compositeDisposable);
        visual->OnReturnToPoolAsObservable()
            .Subscribe([this] { SwitchToAnimation(); })
            .AddTo(_compositeDisposable);
        visual->Actor()
            .Subscribe([this](const eng::Ref<Actor>& owner) {
                // When the visual passes to another actor, the former owner's death flag must no
                // longer switch this body. With no owner the current mode stays.
                _actorCompositeDisposable.Clear();
                if (Actor* actor = owner.Get()) {
                    actor->IsDeadValue()
                        .Subscribe([this](const bool& dead) {
                            if (dead) {
                                SwitchToRagdoll();
                            } else {
                                SwitchToAnimation();
                            }
                        })
                        .AddTo(_actorCompositeDisposable);
                }
            })
            .AddTo(_compositeDisposable);
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->StopDepth()
            .Subscribe([this](const float& depth) { _ragdollStopDepth = depth; })
            .AddTo(_compositeDisposable);
    }
}

void ActorRagdoll::RestorePoses() {
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        eng::Rigidbody* body = _rigidbodies[i].Get();
        // A lost body is skipped but keeps its index, so the others still match their stored
        // poses.
        if (!body) continue;
        body->Transform().SetLocalPosition(_rigidTransforms[i].first);
        body->Transform().SetLocalRotation(_rigidTransforms[i].second);
    }
}

void ActorRagdoll::SwitchToAnimation() {
    _isAnimating = true;
    for (const eng::Ref<eng::Rigidbody>& ref : _rigidbodies) {
        eng::Rigidbody* body = ref.Get();
        if (!body) continue;
        // Bodies turn kinematic before RestorePoses runs, so the simulation is not still driving
        // the bones being reset.
        body->SetIsKinematic(true);
        body->SetVelocity(eng::Vector3::Zero());
        body->SetAngularVelocity(eng::Vector3::Zero());
    }
    RestorePoses();
    if (eng::Animator* animator = _animator.Get(); animator && !animator->Enabled())
        animator->SetEnabled(true);
    // Published last, so observers find the bodies and the animator already switched.
    _inRagDollState.SetValue(false);
}

void ActorRagdoll::SwitchToRagdoll() {
    _isAnimating = false;
    // The animator stops before the bodies are released, or it would keep writing poses over the
    // simulated bones.
    if (eng::Animator* animator = _animator.Get(); animator && animator->Enabled())
        animator->SetEnabled(false);
    for (const eng::Ref<eng::Rigidbody>& ref : _rigidbodies) {
        if (eng::Rigidbody* body = ref.Get()) body->SetIsKinematic(false);
    }
    _inRagDollState.SetValue(true);
}

eng::Rigidbody* ActorRagdoll::GetRandomRigid(const eng::Vector3&) {
    if (_rigidbodies.empty()) return nullptr;
    // The drawn body may be gone, so the result can be null even when the list is not empty.
    return _rigidbodies[eng::Random::Range(0, static_cast<int>(_rigidbodies.size()))].Get();
}

eng::Rigidbody* ActorRagdoll::GetClosestRigid(const eng::Vector3& pos) {
    eng::Rigidbody* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const eng::Ref<eng::Rigidbody>& ref : _rigidbodies) {
        eng::Rigidbody* body = ref.Get();
        if (!body) continue;
        // Squared distances rank the bodies just as real ones would, without a square root.
        const float d = (body->Transform().Position() - pos).SqrMagnitude();
        if (d < best) {
            best = d;
            closest = body;
        }
    }
    return closest;
}

void ActorRagdoll::PushRagdoll(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount) {
    if (_rigidbodies.empty()) return;
    PushRagdoll(pushPos, pushDir, forceAmount, GetRandomRigid(pushPos), eng::Time::TimeScale());
}

void ActorRagdoll::PushRagdoll(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount,
                               eng::Rigidbody* chosen, float timeScale) {
    if (_rigidbodies.empty()) return;
    const float scale = std::max(timeScale, kMinPushTimeScale);
    const eng::Vector3 up = eng::Vector3::Up();
    for (const eng::Ref<eng::Rigidbody>& ref : _rigidbodies) {
        eng::Rigidbody* body = ref.Get();
        if (!body) continue;
        // A null chosen matches no body, so all of them get the secondary push.
        if (body == chosen) {
            // With the default settings, a unit direction, force 10 and time scale 0.5, the chosen
            // body is given 20 along the direction and 40 upward. The others get 1 and 14, which
            // the time scale does not change.
            body->AddForceAtPosition((pushDir * forceAmount + up * _pushUpForceAmount) / scale, pushPos,
                                     eng::ForceMode::VelocityChange);
        } else {
            body->AddForceAtPosition(pushDir * (_pushSecondaryMultiplier * forceAmount) +
                                         up * (_pushUpForceAmount * _pushUpSecondaryMultiplier),
                                     pushPos, eng::ForceMode::VelocityChange);
        }
    }
    // A negative limit counts as 0, which stops every body after the push.
    const float limit = std::max(0.0f, _maxVelocity);
    for (const eng::Ref<eng::Rigidbody>& ref : _rigidbodies) {
        eng::Rigidbody* body = ref.Get();
        if (!body) continue;
        const eng::Vector3 v = body->Velocity();
        // Keeps the direction and cuts only the speed: at the default limit, 250 m/s becomes 100.
        if (v.Magnitude() > limit) body->SetVelocity(v.Normalized() * limit);
    }
}

void ActorRagdoll::FixedUpdate() {
    // Animated bodies are kinematic and follow the bones, so there is no fall to stop.
    if (_isAnimating) return;
    for (const eng::Ref<eng::Rigidbody>& ref : _rigidbodies) {
        eng::Rigidbody* body = ref.Get();
        if (!body || body->IsKinematic()) continue;
        // Repeated in each physics step, because gravity would set the body falling again. At the
        // default depth of -3, a body at height -3.2 is stopped and one at -2.9 is not.
        if (body->Transform().Position().y < _ragdollStopDepth) body->SetVelocity(eng::Vector3::Zero());
    }
}

void ActorRagdoll::OnDestroy() {
    _actorCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

void ActorRagdoll::Reflect(eng::Fields& f) {
    f("_actorVisual", _actorVisual);
    f("_animator", _animator);
    f("_pushUpForceAmount", _pushUpForceAmount);
    f("_pushSecondaryMultiplier", _pushSecondaryMultiplier);
    f("_pushUpSecondaryMultiplier", _pushUpSecondaryMultiplier);
    f("_maxVelocity", _maxVelocity);
}

}  // namespace game
