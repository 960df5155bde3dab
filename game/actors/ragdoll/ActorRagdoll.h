// The limp body of a dead actor. Every bone of the visual carries a Bullet body
// and collider on the "Ragdoll" layer, jointed to its parent bone; they are
// kinematic (following the animation) while the owner lives and handed to the
// physics engine when it dies. Hits and blasts throw the body by pushing them.
// Parts that fall below the environment's stop depth are held there, and the
// bones' poses are restored whenever the pooled visual is used again.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Animator;
class Rigidbody;
}  // namespace eng

namespace game {

class ActorVisualBase;

class ActorRagdoll : public eng::Component {
public:
    /// Slowest time scale a push is divided by: at 0 (drawing, ads) the push would be infinite.
    static constexpr float kMinPushTimeScale = 0.01f;

    const eng::ReadOnlyObservableValue<bool>& InRagDollState() const { return _inRagDollState; }
    bool IsAnimating() const { return _isAnimating; }
    const std::vector<eng::Ref<eng::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }

    /// Throws the body: one bone at random takes the push (divided by the time scale, so a
    /// slowed game still throws at full strength), the others a share of it; no bone leaves
    /// faster than the speed limit.
    void PushRagdoll(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount);
    /// The same push with the chosen bone and time scale given (what PushRagdoll draws and reads).
    void PushRagdoll(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount,
                     eng::Rigidbody* chosen, float timeScale);
    void SwitchToRagdoll();
    void SwitchToAnimation();
    /// A bone drawn uniformly (pos is not used), or nullptr without bones.
    eng::Rigidbody* GetRandomRigid(const eng::Vector3& pos);
    /// The bone nearest pos, or nullptr without bones.
    eng::Rigidbody* GetClosestRigid(const eng::Vector3& pos);
    /// Bones below it are stopped while limp. [Units: world m]
    float StopDepth() const { return _ragdollStopDepth; }

    void OnCreate() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void RestorePoses();

    // Authored
    eng::Ref<ActorVisualBase> _actorVisual;
    eng::Ref<eng::Animator> _animator;
    float _pushUpForceAmount = 20;            ///< Upward velocity change of a push. [Units: m/s]
    float _pushSecondaryMultiplier = 0.1f;    ///< Share of the push the other bones get. [Limit: >= 0]
    float _pushUpSecondaryMultiplier = 0.7f;  ///< Share of the upward part they get. [Limit: >= 0]
    float _maxVelocity = 100;      ///< Speed limit of every bone after a push. [Units: m/s] [Limit: >= 0]
    float _ragdollStopDepth = -3;  ///< [Units: world m]

    // Run time
    std::vector<eng::Ref<eng::Rigidbody>> _rigidbodies;
    std::vector<std::pair<eng::Vector3, eng::Quaternion>> _rigidTransforms;  ///< Local poses, per body.
    eng::ObservableValue<bool> _inRagDollState{false};
    bool _isAnimating = true;
    eng::SubscriptionGroup _compositeDisposable;
    eng::SubscriptionGroup _actorCompositeDisposable;
};

}  // namespace game
