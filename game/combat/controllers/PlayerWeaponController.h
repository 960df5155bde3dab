// The soldier's controller: the single-target search and decisions, plus the
// aim marker on the ground under whatever he is aiming at.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/camera/CamShakeSettings.h"
#include "game/combat/controllers/SingleTargetWeaponController.h"

namespace eng {
class GameObject;
}

namespace game {

class PlayerWeaponController : public SingleTargetWeaponController {
public:
    /// Whether the aim marker shows; setting it switches the marker only when that changes it.
    bool AimIsVisible() const;
    void SetAimIsVisible(bool visible);
    /// The marker object (nullptr without a template).
    eng::GameObject* AimMarker() const { return _aim.Get(); }

    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    void ResetForReuse() override;
    /// A blow of the soldier's own hands is felt: the camera shakes.
    void OnMeleeBlowLanded() override;

private:
    void UpdateAimMarker();

    // Authored
    eng::AssetRef<eng::GameObject> _aimTemplate;
    float _aimSmoothTime = 0.2f;  ///< [Units: s] [Limit: >= 0]
    CamShakeSettings meleeCamShake;

    // Run time
    eng::Ref<eng::GameObject> _aim;
    eng::Vector3 _aimVelocity = eng::Vector3::Zero();
};

}  // namespace game
