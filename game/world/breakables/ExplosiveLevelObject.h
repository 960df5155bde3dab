// A breakable that blows up when it breaks: it damages and pushes every
// hostile receiver the combat manager finds within its radius and in sight,
// and each push shakes the game camera. A neutral explosive is hostile to
// everybody, so blasts chain from barrel to barrel. While the player stands
// inside the radius the player's weapons do not aim at it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/rx/Subscription.h"
#include "game/camera/CamShakeSettings.h"
#include "game/combat/IDamageSource.h"
#include "game/world/breakables/BreakableLevelObject.h"

namespace game {

class CameraController;
class CombatManager;

class ExplosiveLevelObject : public BreakableLevelObject, public IDamageSource {
public:
    // ---- IDamageSource (the breakable's side and place; no facing) ----------------------------
    Fractions GetFraction() const override { return BreakableLevelObject::GetFraction(); }
    eng::Vector3 GetWorldPos() const override { return BreakableLevelObject::GetWorldPos(); }
    eng::Vector3 GetLookDir() const override { return eng::Vector3::Zero(); }
    int64_t GetInstanceID() const override { return InstanceId(); }

    float ExplosionRadius() const { return _explosionRadius; }
    /// True while the periodic check of the player's distance runs.
    bool IsChecking() const { return !_checkDisposable.IsDisposed(); }

    void OnCreate() override;
    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

    /// Seconds of game time between two checks of the player's distance.
    static constexpr float kCheckPeriod = 0.09f;

protected:
    void Explode();

private:
    void CheckPlayerDistance();
    /// The cached managers, looked up again when gone (a scene reload).
    CombatManager* Combat();
    CameraController* Camera();

    float _explosionRadius = 3;  ///< Metres. [Limit: >= 0]
    int _damageAmount = 20;      ///< Health taken from each receiver reached. [Limit: >= 0]
    eng::Curve _explosionForce =
        eng::Curve::Constant(0, 1, 1);  ///< Push force by distance (m) from the centre.
    CamShakeSettings camShakeSettings;  ///< The shake of each receiver the blast pushes.
    eng::Ref<CombatManager> _combatManager;
    eng::Ref<CameraController> _cameraController;
    eng::Subscription _checkDisposable;
};

}  // namespace game
