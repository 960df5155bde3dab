// An enemy's body: besides what every visual does it splashes once when its
// hips sink to the water line (a body thrown off the playfield into the sea).
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/actors/visual/ActorVisualBase.h"

namespace game {

class EnemyVisual : public ActorVisualBase {
public:
    bool WasSplash() const { return _wasSplash; }

    void OnCreate() override;
    void FixedUpdate() override;
    void OnBeforeRentFromPool() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Transform> _hips;
    float _waterYCoordinates = -2;  ///< Height of the water line. [Units: world m]
    eng::AssetRef<eng::GameObject> _waterSplashFxTemplate;
    eng::Vector3 _hipsPosition = eng::Vector3::Zero();
    eng::Quaternion _hipsRotation = eng::Quaternion::Identity();
    bool _wasSplash = false;
};

/// A humanoid enemy's body.
class EnemyVisualHumanoid : public EnemyVisual {};

}  // namespace game
